#include "core/table_rows.h"

#include <algorithm>
#include <charconv>

#include "core/csv_line.h"

namespace common {
namespace {

void AppendField(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string TableSchema::Header() const {
    std::string header;
    for (const Column& column : columns_) {
        if (!header.empty()) header += ',';
        AppendField(header, column.name);
    }
    return header;
}

std::vector<std::string> TableSchema::Names() const {
    std::vector<std::string> names;
    names.reserve(columns_.size());
    for (const Column& column : columns_) names.push_back(column.name);
    return names;
}

std::optional<std::int64_t> TableRows::Row::Integer(std::size_t column) const {
    const std::string_view cell = (*this)[column];
    std::int64_t value = 0;
    const auto [stop, problem] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    if (cell.empty() || problem != std::errc() || stop != cell.data() + cell.size())
        return std::nullopt;
    return value;
}

std::optional<double> TableRows::Row::Number(std::size_t column) const {
    const std::string_view cell = (*this)[column];
    double value = 0;
    const auto [stop, problem] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    if (cell.empty() || problem != std::errc() || stop != cell.data() + cell.size())
        return std::nullopt;
    return value;
}

void TableRows::Clear() {
    text_.clear();
    cellEnds_.clear();
    rowEnds_.clear();
}

TableRows& TableRows::Integer(std::int64_t value) {
    AppendInteger(text_, value);
    EndCell();
    return *this;
}

TableRows& TableRows::Real(double value) {
    AppendReal(text_, value);
    EndCell();
    return *this;
}

TableRows& TableRows::Text(std::string_view text) {
    text_ += text;
    EndCell();
    return *this;
}

TableRows& TableRows::Blank() {
    EndCell();
    return *this;
}

void TableRows::KeepMarkedRows() {
    // Each row kept moves down over the rows dropped before it; what it moves to was read before.
    std::size_t rows = 0, cells = 0, text = 0;
    std::size_t firstCell = 0, firstChar = 0;  // where the row read starts
    for (std::size_t row = 0; row < rowEnds_.size(); ++row) {
        const std::size_t endCell = rowEnds_[row];
        const std::size_t endChar = endCell == 0 ? 0 : cellEnds_[endCell - 1];
        if (kept_[row]) {
            std::copy(text_.begin() + static_cast<std::ptrdiff_t>(firstChar),
                      text_.begin() + static_cast<std::ptrdiff_t>(endChar),
                      text_.begin() + static_cast<std::ptrdiff_t>(text));
            for (std::size_t cell = firstCell; cell < endCell; ++cell)
                cellEnds_[cells++] = cellEnds_[cell] - firstChar + text;
            text += endChar - firstChar;
            rowEnds_[rows++] = cells;
        }
        firstCell = endCell;
        firstChar = endChar;
    }
    text_.resize(text);
    cellEnds_.resize(cells);
    rowEnds_.resize(rows);
}

void TableRows::AppendCsv(std::size_t row, std::string& out) const {
    const Row cells = (*this)[row];
    for (std::size_t column = 0; column < cells.Size(); ++column) {
        if (column > 0) out += ',';
        AppendField(out, cells[column]);
    }
    out += '\n';
}

void TableRows::AppendCsv(std::string& out) const {
    for (std::size_t row = 0; row < Size(); ++row) AppendCsv(row, out);
}

void TableRows::AddCsvLine(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                text_ += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                text_ += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            EndCell();
        } else {
            text_ += c;
        }
    }
    EndCell();
    EndRow();
}

}  // namespace common
