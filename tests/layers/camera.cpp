/*
 * Includes Qt Multimedia's camera header and builds one camera, nothing more.
 */
#include <QtMultimedia/QCamera>

void cameraProbe() {
    QCamera camera;
}
