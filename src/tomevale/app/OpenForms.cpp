#include "app/OpenForms.h"

FormOpeners& formOpeners() {
    // Each entry is pointed at its form as the form joins the program, for
    // instance: openers.addBook = [] { return form<frmAddBook>(); };
    static FormOpeners openers;
    return openers;
}
