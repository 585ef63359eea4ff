#pragma once

#include <string>

namespace qdx {

// The comparison and the joiner of a WHERE clause in which every condition has to hold.
constexpr const char* kSqlEquals = " == ";
constexpr const char* kSqlAnd = " AND ";

// Appends `value` as a string literal. Doubling its quotes is all that keeps it from being SQL.
inline void appendSqlLiteral(std::string& sql, const std::string& value) {
    sql += '\'';
    for (const char byte : value) {
        if (byte == '\'') {
            sql += '\'';
        }
        sql += byte;
    }
    sql += '\'';
}

}  // namespace qdx
