#pragma once
// A table's rows as values: the columns declared once (names and kinds), and the rows as their
// cells. A run's rows travel so from the model to the file of a sweep; CSV text is made of them
// only where a file is written, and read into them only where a file is read.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace common {

/// What a column holds, which says how its cells are read.
enum class ColumnKind : std::uint8_t {
    kInteger,  // whole numbers, as they are
    kReal,     // reals with six decimals
    kText,     // anything else: a name, an item
};

struct Column {
    std::string name;
    ColumnKind kind = ColumnKind::kText;

    bool operator==(const Column&) const = default;
};

/// The columns of a table, in order.
class TableSchema {
  public:
    TableSchema() = default;
    explicit TableSchema(std::vector<Column> columns) : columns_(std::move(columns)) {}

    std::size_t Size() const { return columns_.size(); }
    const Column& operator[](std::size_t column) const { return columns_[column]; }
    auto begin() const { return columns_.begin(); }
    auto end() const { return columns_.end(); }
    void Add(std::string name, ColumnKind kind) { columns_.push_back({std::move(name), kind}); }

    /// The names as a CSV header, without a line end: "round,kept,entropy".
    std::string Header() const;
    std::vector<std::string> Names() const;

    bool operator==(const TableSchema&) const = default;

  private:
    std::vector<Column> columns_;
};

/// The rows of a table, each a list of cells in the columns' order. A cell holds the text its
/// value is written as (integers as they are, reals in fixed notation with six decimals whatever
/// the locale, nothing for a value that is not there), so a file written from the rows and read
/// back gives the same rows, and a number read from a cell is the number the file holds. The
/// cells of all rows share buffers that Clear keeps: once they have grown to a table's size,
/// adding rows allocates nothing.
class TableRows {
  public:
    /// The cells of one row.
    class Row {
      public:
        std::size_t Size() const { return end_ - first_; }
        std::string_view operator[](std::size_t column) const {
            return rows_->CellText(first_ + column);
        }
        /// The cell as a whole number, or nothing when it is empty or holds something else.
        std::optional<std::int64_t> Integer(std::size_t column) const;
        /// The cell as a number, or nothing when it is empty or holds something else.
        std::optional<double> Number(std::size_t column) const;

      private:
        friend class TableRows;
        Row(const TableRows* rows, std::size_t first, std::size_t end)
            : rows_(rows), first_(first), end_(end) {}
        const TableRows* rows_;
        std::size_t first_;
        std::size_t end_;
    };

    /// The rows so far (a row being added counts once it is ended).
    std::size_t Size() const { return rowEnds_.size(); }
    bool Empty() const { return rowEnds_.empty(); }
    Row operator[](std::size_t row) const {
        return Row(this, row == 0 ? 0 : rowEnds_[row - 1], rowEnds_[row]);
    }
    /// Drops every row and cell, keeping the buffers.
    void Clear();

    /// The next cell of the row being added.
    TableRows& Integer(std::int64_t value);
    TableRows& Integer(std::optional<std::int64_t> value) {
        return value ? Integer(*value) : Blank();
    }
    TableRows& Real(double value);
    TableRows& Real(std::optional<double> value) { return value ? Real(*value) : Blank(); }
    TableRows& Text(std::string_view text);
    /// A cell without a value.
    TableRows& Blank();
    /// Ends the row being added: its cells so far are its cells.
    void EndRow() { rowEnds_.push_back(cellEnds_.size()); }

    /// Keeps the rows for which `keep(row, i)` holds, in their order, in place (once every row
    /// added is ended).
    template <typename Keep>
    void KeepRows(Keep keep) {
        kept_.resize(Size());
        for (std::size_t row = 0; row < Size(); ++row) kept_[row] = keep((*this)[row], row);
        KeepMarkedRows();
    }

    /// Appends row `row` to `out` as a CSV line with its line end: the cells separated by
    /// commas, a cell quoted when it holds a comma, a quote or a line break.
    void AppendCsv(std::size_t row, std::string& out) const;
    /// Every row, as AppendCsv(row, out) one after another.
    void AppendCsv(std::string& out) const;

    /// Reads one CSV line (no line end) as a new row, unquoting quoted fields ("a ""b""" is
    /// a "b").
    void AddCsvLine(std::string_view line);

  private:
    std::string_view CellText(std::size_t cell) const {
        const std::size_t start = cell == 0 ? 0 : cellEnds_[cell - 1];
        return std::string_view(text_).substr(start, cellEnds_[cell] - start);
    }
    void EndCell() { cellEnds_.push_back(text_.size()); }
    void KeepMarkedRows();

    std::string text_;                   // every cell's text, one after another
    std::vector<std::size_t> cellEnds_;  // where each cell's text ends in text_
    std::vector<std::size_t> rowEnds_;   // where each row's cells end in cellEnds_
    std::vector<char> kept_;             // KeepRows's choice of each row
};

}  // namespace common
