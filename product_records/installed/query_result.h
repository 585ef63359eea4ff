#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qdx {

using ColumnNames = std::vector<std::string>;

// The rows of a SELECT, as text cells under a fixed list of columns. An operation that answers
// false has changed nothing.
class QueryResult {
public:
    explicit QueryResult(ColumnNames columns);

    // Replaces `names` by the column names. Always true.
    bool columnNames(ColumnNames& names) const;

    int rowCount() const;

    // Appends a row of empty cells and stores its index. Always true.
    bool addRow(int* index);

    // Sets the cell under the first column of exactly that name.
    bool setCell(std::string_view column, int row, std::string_view value);

    bool getCell(int row, int column, std::string& value) const;

private:
    ColumnNames columns;
    std::vector<std::vector<std::string>> rows;
};

}  // namespace qdx
