// Stands in front of Qt's own header in the code that knows no window. The
// missing file ends the compile here, before pages of errors follow.
#error "Qt Multimedia in code without windows: the camera belongs to the platform layer."
#include "the-camera-belongs-to-the-platform-layer"
