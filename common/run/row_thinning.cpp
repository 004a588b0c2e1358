#include "run/row_thinning.h"

#include <charconv>
#include <cstring>

#include "cli/command_line.h"
#include "core/quoted.h"

namespace common {
namespace {

RowThinning runThinning;  // KeepRunThinning's

std::uint64_t Round(std::string_view row) {
    std::uint64_t round = 0;
    std::from_chars(row.data(), row.data() + row.size(), round);
    return round;
}

}  // namespace

std::optional<RowThinning> ReadEvery(std::string_view text, std::string& error) {
    std::uint64_t every = 0;
    const auto [stop, problem] = std::from_chars(text.data(), text.data() + text.size(), every);
    if (text.empty() || problem != std::errc() || stop != text.data() + text.size() || every == 0 ||
        every > kLongestEvery) {
        error = Quoted(text) + " is not allowed; choose a whole number from 1 to " +
                std::to_string(kLongestEvery);
        return std::nullopt;
    }
    return RowThinning{every, false};
}

RowThinning RowThinningOptions::Thinning() const {
    std::string error;
    const auto read = every.empty() ? std::nullopt : ReadEvery(every, error);
    return RowThinning{read ? read->every : 1, finalOnly};
}

void AddRowThinningOptions(CommandLine& commandLine, RowThinningOptions& options) {
    commandLine.AddOutputValue(cli::kEveryOutput, "NUMBER",
                               [](const std::string& text) {
                                   std::string error;
                                   return ReadEvery(text, error) ? std::string() : error;
                               },
                               options.every, {{"longest", std::to_string(kLongestEvery)}});
    commandLine.AddOutputFlag(cli::kFinalOutput, options.finalOnly);
    commandLine.AddCheck([&options](bool) {
        return !options.every.empty() && options.finalOnly ? std::string(kEveryWithFinal)
                                                           : std::string();
    });
}

void ThinRunRows(std::string& rows, const RowThinning& thinning) {
    if (thinning.KeepsAll() || rows.empty()) return;
    std::string kept;
    std::size_t start = 0;
    while (start < rows.size()) {
        std::size_t end = rows.find('\n', start);
        end = end == std::string::npos ? rows.size() : end + 1;
        const std::string_view row(rows.data() + start, end - start);
        if (end == rows.size() || thinning.Keeps(Round(row))) kept += row;
        start = end;
    }
    rows = std::move(kept);
}

void ThinRunRows(TableRows& rows, const RowThinning& thinning, std::size_t first) {
    if (thinning.KeepsAll() || rows.Size() <= first) return;
    const std::size_t last = rows.Size() - 1;
    rows.KeepRows([&](const TableRows::Row& row, std::size_t at) {
        if (at < first || at == last) return true;
        const auto round = row.Integer(0);
        return thinning.Keeps(round && *round > 0 ? static_cast<std::uint64_t>(*round) : 0);
    });
}

void ThinningBuffer::Line() {
    if (header_) {
        target_ << line_;
        header_ = false;
    } else if (thinning_.Keeps(Round(line_))) {
        target_ << line_;
        pending_.clear();
    } else {
        pending_.swap(line_);
    }
    line_.clear();
}

ThinningBuffer::int_type ThinningBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    line_ += traits_type::to_char_type(c);
    if (line_.back() == '\n') Line();
    return c;
}

std::streamsize ThinningBuffer::xsputn(const char* text, std::streamsize count) {
    const char* end = text + count;
    while (text != end) {
        const auto* newline =
            static_cast<const char*>(std::memchr(text, '\n', static_cast<std::size_t>(end - text)));
        const char* stop = newline != nullptr ? newline + 1 : end;
        line_.append(text, stop);
        text = stop;
        if (newline != nullptr) Line();
    }
    return count;
}

int ThinningBuffer::sync() {
    return target_.flush() ? 0 : -1;
}

bool ThinningBuffer::Finish() {
    target_ << pending_ << line_;
    pending_.clear();
    line_.clear();
    return static_cast<bool>(target_.flush());
}

ThinnedTable::ThinnedTable(std::ostream& target, RowThinning thinning) : target_(target) {
    if (thinning.KeepsAll()) return;
    buffer_ = std::make_unique<ThinningBuffer>(target, thinning);
    thinned_ = std::make_unique<std::ostream>(buffer_.get());
}

void ThinnedTable::Finish() {
    if (buffer_) buffer_->Finish();
}

void KeepRunThinning(RowThinning thinning) {
    runThinning = thinning;
}

const RowThinning& RunThinning() {
    return runThinning;
}

}  // namespace common
