#pragma once
// How the step windows appear to assistive technology (a screen reader reading AT-SPI).
// A step window is a frame named by its caption; its children are its controls, less the
// pictures that are only decoration; a page picture is a graphic with a name and a
// description. Labels, boxes and buttons keep the interfaces Qt gives them.

// Registers the interfaces with Qt; call once before the first window is built.
void InstallAccessibility();
