#pragma once

#include <sqlite3.h>

// A file layer of our own over SQLite's default one: it starts as a copy of
// the default, which it keeps in pAppData to hand on whatever it does not do
// itself. The caller puts in its own methods and registers it.
namespace tome::db {

inline void startFileLayer(sqlite3_vfs& layer, const char* name) {
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    layer = *base;
    layer.pNext = nullptr;
    layer.zName = name;
    layer.pAppData = base;
}

inline sqlite3_vfs* defaultLayerOf(const sqlite3_vfs& layer) {
    return static_cast<sqlite3_vfs*>(layer.pAppData);
}

} // namespace tome::db
