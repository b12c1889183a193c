#pragma once

#include <QPointer>

namespace tome::app {

template <class Form> QPointer<Form>& formSlot() {
    static QPointer<Form> instance;
    return instance;
}

// Each window exists at most once. The first use creates and loads it (its
// constructor is its load handler); closing it unloads it (the window deletes
// itself on close), and the next use loads it afresh.
template <class Form> Form* form() {
    QPointer<Form>& instance = formSlot<Form>();
    if (!instance)
        instance = new Form();
    return instance.data();
}

// Whether the window is loaded now, without loading it.
template <class Form> bool formLoaded() {
    return !formSlot<Form>().isNull();
}

} // namespace tome::app
