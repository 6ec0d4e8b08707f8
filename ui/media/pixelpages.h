#pragma once
// Memory for a picture's pixels, given back to the system the moment it is freed.

#include <QImage>

// A picture of width x height pixels in QImage::Format_RGB32, its contents undefined;
// null when there is no memory for it.
//
// A hidden step frees its pictures, and their few megabytes each must then leave the
// process. The C allocator keeps large freed blocks in its heap once the first such free
// has raised its threshold for mapping them, so pictures get mappings of their own and the
// threshold is left to the allocator: the text layouts that a keystroke in a long letter
// builds and frees again belong on its heap.
QImage NewPicturePixels(int width, int height);

// The same picture on such pages; `image` is any format Qt can convert to RGB32.
QImage ToPicturePixels(const QImage &image);
