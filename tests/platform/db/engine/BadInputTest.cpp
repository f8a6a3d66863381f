// Bytes no statement holds: a NUL anywhere, and control bytes other than TAB, CR and LF outside
// literals and comments. They are refused before anything runs (a NUL once cut a DELETE's
// WHERE short and emptied the table).
#include "platform/db/engine/Connection.h"
#include "tests/support/DbFixture.h"
#include <gtest/gtest.h>

namespace db = platform::db;
using namespace std::string_literals;

namespace {

class BadInputTest : public zepta::test::DbTest { };

TEST_F(BadInputTest, ControlBytesAndNulAreRefusedAndNothingRuns)
{
    db().execute("INSERT INTO ZEPTA.CLAUSULA_IN (CHAVE, CARACTER) VALUES (1, 'a')");
    const std::string refused[] = {
        "DELETE FROM ZEPTA.CLAUSULA_IN\0 WHERE CHAVE = -12345"s,
        "DELETE FROM ZEPTA.CLAUSULA_IN WHERE CARACTER = 'a\0b' OR 1 = 1"s,
        "DELETE FROM ZEPTA.CLAUSULA_IN WHERE \"CHA\0VE\" = 1"s,
        "DELETE /* \0 */ FROM ZEPTA.CLAUSULA_IN"s,
        "BEGIN DELETE FROM ZEPTA.CLAUSULA_IN\0 WHERE CHAVE = -12345; END;"s,
        "DELETE FROM ZEPTA.CLAUSULA_IN\x01 WHERE CHAVE = -12345",
        "DELETE FROM ZEPTA.CLAUSULA_IN\x1b WHERE CHAVE = -12345",
        "DELETE FROM ZEPTA.CLAUSULA_IN\x7f WHERE CHAVE = -12345",
        "DELETE FROM ZEPTA.CLAUSULA_IN\v WHERE CHAVE = -12345",
        "DELETE FROM ZEPTA.CLAUSULA_IN\f WHERE CHAVE = -12345",
    };
    for (const auto& sql : refused) {
        SCOPED_TRACE(sql);
        try {
            db().execute(sql);
            ADD_FAILURE() << "ran";
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.code(), 911) << e.what();
        }
    }
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA.CLAUSULA_IN").asInteger(), 1);
    // TAB, CR and LF separate words; other control bytes are kept in a literal and skipped in a comment
    EXPECT_EQ(
        db().queryValue("SELECT\tCARACTER\r\nFROM ZEPTA.CLAUSULA_IN -- \x01\nWHERE CHAVE = 1 /* \x02 */").asText(),
        "a");
    EXPECT_EQ(db().queryValue("SELECT 'x\x01y' FROM DUAL").asText(), "x\x01y");
}

} // namespace
