#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "io/output_file.h"
#include "movie/movie_encoder.h"
#include "movie/movie_format.h"

namespace common {

/// A movie file written while its frames are still being made: each frame handed over is
/// copied into a small queue and encoded on a thread of its own, so the caller goes on drawing
/// and the memory stays that of a few frames however long the movie. The file is an OutputFile:
/// written to PATH.partial and renamed onto PATH only once complete (removed on failure, when
/// abandoned, or when SIGINT, SIGTERM or SIGHUP ends the program).
class MovieWriter {
  public:
    /// The frames waiting to be encoded at most; AddFrame waits for a place beyond that.
    static constexpr int kQueuedFrames = 4;

    /// A movie in `format` at `fps` frames a second, to be written to `path`.
    MovieWriter(std::string path, MovieFormat format, double fps);
    /// An unfinished movie is abandoned: the encoding stops and the temporary file goes.
    ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    /// Loads the movie module (movie_module.h), creates PATH.partial and starts the encoding
    /// thread; on failure `error` says why (the module is missing, the folder is missing or not
    /// writable) and no frame is taken.
    bool Open(std::string& error);
    /// Queues a frame of `width` x `height` pixels (0xFFRRGGBB, `stride` pixels a row), to be
    /// encoded `scale` times its size (MovieEncoder's; 0 the format's own), waiting while the
    /// queue is full; the first frame, which starts the encoder, is waited for until encoded.
    /// Every frame has the size and scale of the first; a frame of another size, like any
    /// failure of the encoder, fails the movie. False once the movie has failed (Failure says
    /// why, and so does Finish): the caller can stop at once.
    bool AddFrame(const std::uint32_t* pixels, int width, int height, int stride, int scale = 0);
    /// Why the movie failed so far, or nothing.
    std::string Failure();
    /// Waits for the queued frames, ends the movie and gives it its name. On failure `error`
    /// says why and no file is left under the name.
    bool Finish(std::string& error);
    /// Like Finish, but hands the complete movie over still under PATH.partial, for the caller
    /// to put in place (with its record); nothing with `error` on failure.
    std::optional<OutputFile> FinishWritten(std::string& error);
    /// Stops at once and removes what was written.
    void Abandon();

    const std::string& Path() const { return path_; }
    /// The frames handed over so far.
    std::int64_t Frames() const { return framesAdded_; }

  private:
    struct Frame {
        std::vector<std::uint32_t> pixels;
        int width = 0;
        int height = 0;
        int scale = 0;
    };

    void Encode();
    /// Stops the thread after the queued frames (or at once when `abandon`).
    void Stop(bool abandon);

    std::string path_;
    std::optional<OutputFile> file_;  // from Open until Finish or Abandon
    MovieFormat format_;
    double fps_;
    std::int64_t framesAdded_ = 0;
    int width_ = 0;
    int height_ = 0;
    int scale_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Frame> queued_;     // waiting for the encoder, oldest first
    std::vector<Frame> spare_;     // encoded, their buffers kept for the next frames
    int framesHeld_ = 0;           // queued, spare and the one being encoded
    std::int64_t framesDone_ = 0;  // encoded (or failed) by the thread
    bool stopping_ = false;
    bool abandoning_ = false;
    std::string failure_;                    // the first failure of the encoding thread
    std::unique_ptr<MovieEncoder> encoder_;  // made by the thread at the first frame
    std::thread thread_;
};

}  // namespace common
