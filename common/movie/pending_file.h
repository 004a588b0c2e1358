#pragma once

#include <string>

namespace common {

/// A file written under a temporary name beside its final one and renamed to it only when
/// complete, so that the final name never shows half a file. A pending file that is dropped
/// before Commit is removed, and so is one whose program Ctrl-C or SIGTERM ends (when the
/// program left those signals to their default action).
class PendingFile {
  public:
    /// Does not create anything yet.
    explicit PendingFile(std::string path);
    /// Removes the temporary file unless it was committed.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    /// Creates the temporary file ("PATH.part-...", empty) in the final name's folder;
    /// on failure `error` says why (the folder is missing or not writable, the name is a
    /// folder) and nothing is created.
    bool Create(std::string& error);
    /// The temporary file's name, to write to once created.
    const std::string& Temporary() const { return temporary_; }
    const std::string& Path() const { return path_; }
    /// Renames the written temporary file to the final name (replacing a file of that name);
    /// on failure `error` says why and the temporary file is removed.
    bool Commit(std::string& error);
    /// Removes the temporary file now.
    void Discard();

  private:
    std::string path_;
    std::string temporary_;
    int slot_ = -1;  // in the table of files removed on a signal
};

}  // namespace common
