#pragma once

#include <QString>

namespace tome::foldersteps {

// The steps by which the copies and the restore change the catalogue's
// folder: giving an open file a name, renaming, removing, and making a
// file's bytes or the folder's names durable. A power loss takes back any
// name change that no folder sync has made durable, in any combination;
// tests put a layer of their own here to end the process between two steps
// and to undo what a power loss would. Each returns 0, or -1 with errno set,
// as the system calls do.
class Layer {
public:
    virtual ~Layer() = default;
    virtual int rename(const char* from, const char* to);
    // Gives the open file `fd` (which may have no name yet) the name `name`.
    virtual int name(int fd, const char* name);
    virtual int remove(const char* path);
    virtual int syncFile(int fd);
    virtual int syncFolder(const char* folder);
};

// The layer in use: the system's own unless a test has put another here.
Layer& layer();
// Null puts the system's own back.
void setLayer(Layer* layer);

int rename(const QString& from, const QString& to);
int remove(const QString& path);
// Makes the renames and removals made so far in the folder of `path`
// durable.
int syncFolderOf(const QString& path);

} // namespace tome::foldersteps
