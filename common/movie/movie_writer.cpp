#include "movie/movie_writer.h"

#include <algorithm>
#include <utility>

#include "movie/movie_module.h"

namespace common {

MovieWriter::MovieWriter(std::string path, MovieFormat format, double fps)
    : path_(std::move(path)), format_(format), fps_(fps) {}

MovieWriter::~MovieWriter() {
    Abandon();
}

bool MovieWriter::Open(std::string& error) {
    if (thread_.joinable()) return true;
    // Told before anything is written, rather than at the first frame.
    if (MovieModule(error) == nullptr) return false;
    file_ = OutputFile::Replace(path_, true, error);
    if (!file_) return false;
    thread_ = std::thread([this] { Encode(); });
    return true;
}

bool MovieWriter::AddFrame(const std::uint32_t* pixels, int width, int height, int stride,
                           int scale) {
    if (!thread_.joinable()) return false;
    ++framesAdded_;
    Frame frame;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] {
            return !spare_.empty() || framesHeld_ < kQueuedFrames || !failure_.empty();
        });
        if (!failure_.empty()) return false;  // the movie has failed; Finish says so too
        if (!spare_.empty()) {
            frame = std::move(spare_.back());
            spare_.pop_back();
        } else {
            ++framesHeld_;
        }
    }
    frame.width = width;
    frame.height = height;
    frame.scale = scale;
    frame.pixels.resize(static_cast<std::size_t>(std::max(width, 0)) *
                        static_cast<std::size_t>(std::max(height, 0)));
    for (int y = 0; y < height; ++y) {
        std::copy_n(pixels + static_cast<std::ptrdiff_t>(y) * stride, width,
                    frame.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(frame));
    }
    changed_.notify_all();
    if (framesAdded_ == 1) {
        // The first frame opens the file's muxer and the encoder, where a movie that cannot be
        // made at all fails: told at once rather than after the run.
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return framesDone_ >= 1 || !failure_.empty(); });
    }
    std::lock_guard lock(mutex_);
    return failure_.empty();
}

std::string MovieWriter::Failure() {
    std::lock_guard lock(mutex_);
    return failure_;
}

void MovieWriter::Encode() {
    for (;;) {
        Frame frame;
        bool failed = false;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !queued_.empty() || stopping_; });
            if (abandoning_ || queued_.empty()) return;
            frame = std::move(queued_.front());
            queued_.pop_front();
            failed = !failure_.empty();
        }
        std::string error;
        if (!failed) {
            if (!encoder_) {
                width_ = frame.width;
                height_ = frame.height;
                scale_ = frame.scale;
                encoder_ = std::make_unique<MovieEncoder>(format_, width_, height_, fps_, scale_);
                encoder_->Open(file_->WritingPath(), error);
            } else if (frame.width != width_ || frame.height != height_ || frame.scale != scale_) {
                error = "the picture changed its size during the movie";
            }
            if (error.empty()) encoder_->Encode(frame.pixels.data(), frame.width, error);
        }
        {
            std::lock_guard lock(mutex_);
            if (!error.empty() && failure_.empty()) failure_ = error;
            ++framesDone_;
            spare_.push_back(std::move(frame));
        }
        changed_.notify_all();
    }
}

void MovieWriter::Stop(bool abandon) {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        abandoning_ = abandon;
    }
    changed_.notify_all();
    thread_.join();
}

bool MovieWriter::Finish(std::string& error) {
    auto file = FinishWritten(error);
    return file && file->Commit(error);
}

std::optional<OutputFile> MovieWriter::FinishWritten(std::string& error) {
    if (!thread_.joinable()) {
        error = "the movie was not started";
        return std::nullopt;
    }
    Stop(false);
    bool done = failure_.empty();
    if (!done) {
        error = failure_;
    } else if (!encoder_) {
        error = "the movie has no frames";
        done = false;
    } else {
        done = encoder_->Finish(error);
    }
    encoder_.reset();
    if (!done) {
        file_.reset();
        return std::nullopt;
    }
    std::optional<OutputFile> written = std::move(file_);
    file_.reset();
    return written;
}

void MovieWriter::Abandon() {
    Stop(true);
    encoder_.reset();
    file_.reset();
}

}  // namespace common
