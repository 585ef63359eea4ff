#include "product_records/installed/pim_sqlite.h"
#include "product_records/installed/sql_text.h"

namespace qdx {
namespace {

// A check builds a query for each product, so it pays not to grow each in steps.
constexpr size_t kRoomForAQuery = 256;

}  // namespace

bool PIMSqlite::selectRecordIntoMap(const StringMap& conditions, const char* comparison,
                                    const char* joiner, const char* table, StringMap* record) {
    if (table == nullptr) {
        logger.log(Severity::Error,
                   "ERROR insertRecordWithMapIntoTable invalid params: map or table name is null");
        return false;
    }
    std::string where;
    buildWhereClause(conditions, comparison, joiner, where);

    const std::string sql = std::string("SELECT * FROM ") + table + where;
    if (!executeQuery(sql.c_str(), fillMapCallback, record)) {
        logger.log(Severity::Error, "ERROR Failed to execute insert query : %s", sql.c_str());
        return false;
    }
    return true;
}

bool PIMSqlite::selectRecordsWithColumns(const StringMap& conditions, const char* comparison,
                                         const char* joiner, const char* table,
                                         const char* orderColumn, SortOrder order,
                                         QueryResult* result) {
    ColumnNames columns;
    result->columnNames(columns);
    std::string selectList = " * ";
    buildColumnList(columns, selectList);

    std::string sql;
    sql.reserve(kRoomForAQuery);
    sql.append("SELECT ").append(selectList).append(" FROM ").append(table);
    if (!conditions.empty()) {  // Without any, the builder would empty the text.
        buildWhereClause(conditions, comparison, joiner, sql);
    }
    if (orderColumn != nullptr) {
        sql.append(" ORDER BY ").append(orderColumn);
        sql.append(order == SortOrder::Descending ? " DESC " : " ASC ");
    }
    return executeQuery(sql.c_str(), collectRowsCallback, result);
}

bool PIMSqlite::selectRecords(const StringMap& conditions, const char* comparison,
                              const char* joiner, const char* table, QueryResult* result) {
    return selectRecordsWithColumns(conditions, comparison, joiner, table, nullptr,
                                    SortOrder::Ascending, result);
}

bool PIMSqlite::buildWhereClause(const StringMap& conditions, const char* comparison,
                                 const char* joiner, std::string& sql) {
    if (conditions.empty()) {
        sql.clear();
    }
    const char* separator = " WHERE ";
    for (const auto& [column, value] : conditions) {
        sql.append(separator).append(column).append(comparison);
        appendSqlLiteral(sql, value);
        separator = joiner;
    }
    return true;
}

int PIMSqlite::collectRowsCallback(void* result, int columnCount, char** cells, char** names) {
    auto& table = *static_cast<QueryResult*>(result);
    int row = 0;
    table.addRow(&row);
    for (int column = 0; column < columnCount; ++column) {
        table.setCell(names[column], row, cells[column] == nullptr ? "" : cells[column]);
    }
    return 0;
}

}  // namespace qdx
