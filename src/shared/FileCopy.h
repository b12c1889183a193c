#pragma once

#include <QString>
#include <stdexcept>

namespace tome {

class FileCopyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Copies a whole file over its target. The copy is written to a new file
// beside the target, flushed to disk and then renamed over it, so a failure
// or a kill part-way leaves the old target whole and no partial file behind.
// Throws FileCopyError on any failure.
void copyWholeFile(const QString& source, const QString& target);

} // namespace tome
