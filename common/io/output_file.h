#pragma once

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace common {

/// Where an output named `path` lands. A symbolic link is written through: the file written
/// whole is its target (followed link by link), and NAME.partial is made beside the target. A
/// device, a pipe or a file of the kernel's (/proc, /sys, and /dev/stdout, which leads there)
/// is written as it is: opened and written, never renamed, with no record beside it.
struct OutputTarget {
    std::string path;     // the file written whole; for one written as it is, the name given
    bool asItIs = false;  // a device, a pipe or a kernel's file
    bool exists = false;  // something stands there now
    int error = 0;        // errno when the name leads nowhere (a loop of links, a folder)
    /// This process's open descriptor that the name stands for (/dev/stdout, /proc/self/fd/N),
    /// written through a copy of it so that what is written follows what it holds; else -1.
    int descriptor = -1;
};
OutputTarget ResolveOutput(const std::string& path);

/// The one-line reason (without the program's name) why outputs, each an option and a path
/// (("--stats", "s.csv"), ...; empty paths and "-" are left out), cannot be written together:
/// two lead to the same file (a link and its target are one file), or one names a file that
/// another makes beside itself (its record NAME.json, or NAME.partial, NAME.json.partial while
/// they are written); empty when they can.
std::string OutputsClash(const std::vector<std::pair<std::string, std::string>>& outputs);

/// The one-line reason (without the program's name) why `option`'s `path` is not written
/// without --overwrite: it exists as a file (or a link to one). Empty when it does not, or when
/// it is written as it is (a device, a pipe). Removes a stale NAME.partial beside it first.
std::string ExistingOutput(std::string_view option, const std::string& path);

/// Removes NAME.partial and NAME.json.partial of the output `path` when they are left over
/// from a process that was killed (no process holds their lock); a file being written stays.
void RemoveStalePartials(const std::string& path);

/// The exit status of a run whose output file could not be written to the end.
inline constexpr int kOutputWriteError = 1;

/// A file of results. Whatever happens, no half-written file stands under its name:
///  - a file that is written whole (a run's table, a picture, a merge) is written to PATH.partial
///    beside it, which is renamed onto PATH once everything is written; after a failure, when the
///    object goes without Commit or Close, or when SIGINT, SIGTERM or SIGHUP ends the program,
///    PATH.partial is removed and PATH is as it was;
///  - a sweep's file, appended whole runs at a time (Create, Continue), is held under an exclusive
///    lock for as long as the object lives, so that a second process is refused at once; a write
///    that fails takes it back to its last whole piece.
/// A device, a pipe or a kernel's file given as PATH (/dev/null, a process substitution,
/// /dev/stdout) is written as it is; a symbolic link is written through to its target
/// (ResolveOutput).
class OutputFile {
  public:
    /// A run's output: `program` and `what` name the file in messages ("walkflow: cannot write
    /// the trajectory to 'PATH'"). Open writes it to PATH.partial; Close puts it in place (or,
    /// while HoldRunOutputs holds them, hands it on to wait for its record). `overwrite` false:
    /// never put in place over a file that exists by then.
    OutputFile(std::string_view program, std::string_view what, std::string path,
               bool overwrite = true);

    /// Opens the file for writing; on failure writes one line naming the path and the reason to
    /// `err` and returns false.
    bool Open(std::ostream& err);
    /// The stream to write to, once opened (buffered; a failed write shows at Close or Commit).
    std::ostream& Stream();
    /// Writes out the stream and puts the file in place; when any write failed, removes what was
    /// written, writes one line to `err` saying that the file was not written and returns false.
    bool Close(std::ostream& err);

    /// Puts `data` and its `record` (both written whole, complete) in place as a pair: the old
    /// record goes first, then `data` is renamed onto its name and `record` onto its own, with
    /// SIGINT, SIGTERM and SIGHUP held back meanwhile; so no file stands beside another's
    /// record, and a kill part-way leaves the file at most without one. On failure both are
    /// dropped (the old pair stays when `data` could not be put in place) with `error` saying
    /// why. `data` written as it is is only closed, and so is `record`.
    static bool CommitPair(OutputFile& data, OutputFile& record, std::string& error);

    /// A file written whole and put in place by Commit; `overwrite` false refuses an existing
    /// PATH (now and at Commit). While it is written PATH.partial is locked, so a second process
    /// writing the same PATH is refused. On failure nothing with `error` holding why, and
    /// `busy` (when given) set when another process holds it.
    static std::optional<OutputFile> Replace(const std::string& path, bool overwrite,
                                             std::string& error, bool* busy = nullptr);
    /// A sweep's new file, locked: PATH must not exist yet (a sweep never overwrites results).
    static std::optional<OutputFile> Create(const std::string& path, std::string& error,
                                            bool* busy = nullptr);
    /// A sweep's file to continue, locked (created when missing); CutTo then says where.
    static std::optional<OutputFile> Continue(const std::string& path, std::string& error,
                                              bool* busy = nullptr);
    /// Standard output (which cannot be taken back, nor renamed).
    static OutputFile StandardOutput();

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    /// Removes PATH.partial unless committed.
    ~OutputFile();

    /// Keeps the first `keep` bytes and writes on from there.
    bool CutTo(std::uint64_t keep, std::string& error);
    /// Writes all of `text`; on failure returns false with `error` saying why (and a sweep's file
    /// is taken back to where it was before).
    bool Append(std::string_view text, std::string& error);
    /// Puts a file written whole in place (or closes any other); on failure removes what was
    /// written and returns false with `error` saying why.
    bool Commit(std::string& error);
    /// Drops what was written of a file written whole.
    void Discard();
    /// Writes out the stream; false with `error` when a write failed (then nothing is put in
    /// place). What is written can then be read under WritingPath.
    bool Complete(std::string& error);
    /// Whether the file is written whole and renamed into place (not a device, a pipe or
    /// standard output), so that a record stands beside it.
    bool WrittenWhole() const { return kind_ == Kind::kWhole; }

    const std::string& Path() const { return path_; }
    /// Where the bytes go until Commit, for a writer that opens the file by name itself (a
    /// movie's muxer): PATH.partial for a file written whole, PATH for a device or a pipe.
    const std::string& WritingPath() const { return partial_.empty() ? path_ : partial_; }
    /// "'PATH'", or "standard output".
    std::string Name() const;

  private:
    enum class Kind { kWhole, kAppended, kAsItIs, kStandardOutput };
    OutputFile(Kind kind, int fd, std::string path);
    void Flush();
    /// Renames PATH.partial onto the target; 0 or -1 with errno set.
    int PutInPlace();
    /// After PutInPlace: closes the file, now under its name.
    bool CloseInPlace(std::string& error);

    Kind kind_ = Kind::kWhole;
    int fd_ = -1;
    std::string path_;
    std::string target_;   // kWhole: where Commit puts it (through a link, its target)
    std::string partial_;  // kWhole: the file written until Commit
    bool overwrite_ = true;
    int slot_ = -1;           // kWhole: where the signal handler finds partial_
    std::uint64_t size_ = 0;  // kAppended: bytes of whole pieces written so far
    bool failed_ = false;
    std::string failure_;
    std::string program_;
    std::string what_;
    class Buffer;
    std::unique_ptr<Buffer> buffer_;
    std::unique_ptr<std::ostream> stream_;
};

/// A run's output complete in its NAME.partial, waiting for its record (see HoldRunOutputs).
struct HeldOutput {
    OutputFile file;
    std::string what;  // "measures", "picture", "trajectory", "movie"
    std::string rows;  // the record's "rows" (a movie's frames), or empty
};

/// With `hold` (a headless run of a program that writes records): the run outputs that Close
/// completes are not put in place but kept as NAME.partial (removed should a signal end the
/// program), so that each is put in place with its record as a pair once the run has ended.
void HoldRunOutputs(bool hold);
bool RunOutputsHeld();
/// Adds a complete output to those held.
void HoldRunOutput(HeldOutput held);
/// The outputs held so far, in the order they were completed; none are held afterwards.
std::vector<HeldOutput> TakeHeldRunOutputs();

/// At start-up: opens each of the descriptors 0, 1 and 2 that is closed on /dev/null, so that no
/// file the program opens later takes its number and receives its messages; and lets a write
/// beyond the file size limit fail (EFBIG) instead of ending the program.
void GuardStandardDescriptors();

}  // namespace common
