// Stands in front of Qt's own header in the code that knows no window. The
// missing file ends the compile here, before pages of errors follow.
#error "Qt Widgets in code without windows: widgets belong to the platform layer and the forms."
#include "widgets-belong-to-the-platform-layer-and-the-forms"
