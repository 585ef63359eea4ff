#include "product_records/installed/pim_sqlite.h"
#include "product_records/installed/sql_text.h"

namespace qdx {

bool PIMSqlite::insertOrReplaceRecordWithMapIntoTable(const StringMap& record, const char* table) {
    if (table == nullptr) {
        logger.log(Severity::Error,
                   "ERROR insertOrReplaceRecordWithMapIntoTable invalid params: map or table name "
                   "is null");
        return false;
    }
    if (record.empty()) {
        logger.log(Severity::Error,
                   "ERROR insertRecordWithMapIntoTable invalid params: map size is less than zero");
        return false;
    }

    std::string sql;
    buildInsertQuery(record, table, "INSERT OR REPLACE INTO ", sql);
    if (!execute(sql.c_str())) {
        logger.log(Severity::Error, "ERROR Failed to execute insert query <%s>", sql.c_str());
        return false;
    }
    return true;
}

bool PIMSqlite::buildInsertQuery(const StringMap& record, const char* table, const char* prefix,
                                 std::string& sql) {
    sql.append(prefix).append(table);
    return buildValuesClause(record, sql);
}

bool PIMSqlite::buildValuesClause(const StringMap& record, std::string& sql) {
    std::string columns;
    std::string values;
    const char* separator = "";
    for (const auto& [column, value] : record) {
        columns.append(separator).append(column);
        appendSqlLiteral(values.append(separator), value);
        separator = ", ";
    }
    sql += "( " + columns + " ) VALUES ( " + values + " )";
    return true;
}

bool PIMSqlite::buildColumnList(const ColumnNames& columns, std::string& sql) {
    if (columns.empty()) {
        return true;
    }
    sql = " ";
    const char* separator = "";
    for (const std::string& column : columns) {
        sql.append(separator).append(column);
        separator = ", ";
    }
    sql += " ";
    return true;
}

}  // namespace qdx
