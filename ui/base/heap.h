#pragma once

// Hands the pages the C allocator holds free back to the system. Building and drawing a
// window ahead leaves some hundreds of kilobytes of freed temporaries (Qt copies the window
// icon twice over for a native window's property) that the heap would otherwise keep
// resident while nothing needs them. Takes about a tenth of a millisecond.
void GiveBackFreeHeap();
