#include "product_records/installed/query_result.h"

#include <algorithm>
#include <utility>

namespace qdx {

QueryResult::QueryResult(ColumnNames columns) : columns(std::move(columns)) {}

bool QueryResult::columnNames(ColumnNames& names) const {
    names = columns;
    return true;
}

int QueryResult::rowCount() const {
    return static_cast<int>(rows.size());
}

bool QueryResult::addRow(int* index) {
    *index = rowCount();
    rows.emplace_back(columns.size());
    return true;
}

bool QueryResult::setCell(std::string_view column, int row, std::string_view value) {
    const auto named = std::find(columns.begin(), columns.end(), column);
    if (row < 0 || row >= rowCount() || named == columns.end()) {
        return false;
    }
    rows[static_cast<size_t>(row)][static_cast<size_t>(named - columns.begin())] = value;
    return true;
}

bool QueryResult::getCell(int row, int column, std::string& value) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= static_cast<int>(columns.size())) {
        return false;
    }
    value = rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
    return true;
}

}  // namespace qdx
