// What a signed-in session cannot reach: the engine's own tables (users and their password
// hashes, the dictionary, the sequences), SQLite's catalogue and pragmas; what it still reads
// (the dictionary views); and the secrets of a database folder (owner-only files, no empty
// password).
#include "platform/db/engine/Connection.h"
#include "tests/support/DbFixture.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace db = platform::db;
namespace fs = std::filesystem;

namespace {

// Runs statements through sessions on a database folder and compares the code each one ends with:
// 0 when it ran, otherwise the number of the database error. The plain session is tried first. An
// administrator session is then opened on the same folder, to show which refusals hold for it too.
// After the refusals, the tests read the data again or sign in again, because an error code alone
// does not show that nothing changed. The last test has no fixture and builds its own folder,
// since it looks at file modes and at passwords set outside a session.
class EngineObjectsTest : public zepta::test::DbTest { };

using zepta::test::errorOf;

// One code is expected for the whole list: 942, the answer for a table that does not exist. An
// engine table is thus answered like an unknown name, not like a known one the user may not read.
TEST_F(EngineObjectsTest, ASessionReadsNoEngineTableCatalogueOrPragma)
{
    for (const char* sql : {
             "SELECT * FROM SYS.USERS",
             "SELECT USER_ID FROM SYS.USERS",
             "SELECT USERNAME FROM SYS.USERS WHERE PASSWORD_HASH LIKE '$argon2%'",
             "SELECT (SELECT MAX(PASSWORD_HASH) FROM SYS.USERS) FROM DUAL",
             "WITH U AS (SELECT * FROM SYS.USERS) SELECT * FROM U",
             "SELECT * FROM ALL_USERS WHERE USERNAME IN (SELECT USERNAME FROM SYS.USERS)",
             "SELECT * FROM SYS.OBJECTS",
             "SELECT DECL FROM SYS.TAB_COLUMNS",
             "SELECT * FROM SYS.SEQUENCES",
             "SELECT * FROM sqlite_master",
             "SELECT sql FROM sqlite_schema",
             "SELECT * FROM main.sqlite_master",
             "SELECT * FROM sqlite_temp_master",
             "SELECT * FROM pragma_database_list",
             "SELECT * FROM pragma_table_info('SYS__USERS')",
             "SELECT COUNT(*) FROM pragma_table_list",
         }) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(errorOf(db(), sql), 942);
    }
}

TEST_F(EngineObjectsTest, ASessionWritesNoEngineTableAndCreatesNothingInSys)
{
    struct Case {
        const char* sql;
        int code;
    };
    // The last case wraps a DELETE in a block, so the refusal has to hold for statements run from
    // inside a block as well as for those sent directly.
    for (const Case& k : {
             Case {"UPDATE SYS.USERS SET PASSWORD_HASH = 'x'", 942},
             Case {"INSERT INTO SYS.USERS (USER_ID, USERNAME, PASSWORD_HASH) VALUES (999, 'INTRUSO', 'x')", 942},
             Case {"DELETE FROM SYS.TAB_COLUMNS", 942},
             Case {"DELETE SYS.OBJECTS WHERE OWNER = 'ZEPTA'", 942},
             Case {"UPDATE SYS.SEQUENCES SET LAST_VALUE = 0", 942},
             Case {"DELETE FROM DUAL", 942},
             Case {"INSERT INTO DUAL VALUES ('Y')", 942},
             Case {"BEGIN DELETE FROM SYS.USERS; END;", 942},
         }) {
        SCOPED_TRACE(k.sql);
        EXPECT_EQ(errorOf(db(), k.sql), k.code);
    }
    // nor does an administrator
    db::Connection gestor = zepta::test::openAsAdmin(folder());
    // The administrator gets 1031 (a missing right) for changes in SYS, while the two views get
    // 942: there the target schema is allowed and it is the query inside that names something not
    // found.
    for (const Case& k : {
             Case {"CREATE TABLE SYS.INTRUSA (X NUMBER)", 1031},
             Case {"CREATE SEQUENCE SYS.INTRUSA", 1031},
             Case {"CREATE INDEX ZEPTA.INTRUSO ON SYS.USERS (USERNAME)", 1031},
             Case {"ALTER TABLE SYS.USERS ADD X NUMBER", 1031},
             Case {"DROP TABLE SYS.USERS", 1031},
             Case {"TRUNCATE TABLE SYS.USERS", 1031},
             // a view over the engine's objects is refused as it is made
             Case {"CREATE VIEW ZEPTA.SENHAS AS SELECT * FROM SYS.USERS", 942},
             Case {"CREATE VIEW ZEPTA.CATALOGO AS SELECT * FROM sqlite_master", 942},
         }) {
        SCOPED_TRACE(k.sql);
        EXPECT_EQ(errorOf(gestor, k.sql), k.code);
    }
    // Neither refused CREATE VIEW may leave a view behind, so both names are still unknown to the
    // plain session.
    for (const char* view : {"SELECT * FROM ZEPTA.SENHAS", "SELECT * FROM ZEPTA.CATALOGO"})
        EXPECT_EQ(errorOf(db(), view), 942);
    // Shows that the refused DELETE and INSERT on DUAL left its single row as it was.
    EXPECT_EQ(db().queryValue("SELECT DUMMY FROM DUAL").asText(), "X");
    // Two users are listed; the refused INSERT of INTRUSO would have made it three.
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ALL_USERS").asInteger(), 2);
    // the schema's own objects are still the administrator's to make and change
    EXPECT_EQ(errorOf(gestor, "CREATE TABLE ZEPTA.PROPRIA (X NUMBER(5) NOT NULL, Y VARCHAR2(10))"), 0);
    EXPECT_EQ(errorOf(gestor, "ALTER TABLE ZEPTA.PROPRIA ADD Z NUMBER(3) DEFAULT 0 NOT NULL"), 0);
    EXPECT_EQ(errorOf(gestor, "CREATE INDEX ZEPTA.PROPRIA_X ON ZEPTA.PROPRIA (X)"), 0);
    EXPECT_EQ(errorOf(gestor, "CREATE VIEW ZEPTA.PROPRIA_V AS SELECT X, Z FROM ZEPTA.PROPRIA"), 0);
    // Z is not named here, so the row depends on the DEFAULT 0 of the added NOT NULL column; the
    // next line reads that 0 back through the view.
    EXPECT_EQ(errorOf(db(), "INSERT INTO ZEPTA.PROPRIA (X, Y) VALUES (1, 'a')"), 0);
    EXPECT_EQ(db().queryValue("SELECT Z FROM ZEPTA.PROPRIA_V WHERE X = 1").asInteger(), 0);
    EXPECT_EQ(errorOf(gestor, "DROP TABLE ZEPTA.PROPRIA"), 0);
}

TEST_F(EngineObjectsTest, AUserHashCannotBeCopiedOntoAnotherUser)
{
    // The second account is made by a script on the folder, not by a statement of a session, so
    // the test has a hash other than DEMO's to protect.
    db::Database::runScript(folder(), "CREATE USER SUPERVISOR IDENTIFIED BY \"Segredo 1\";");
    for (const char* sql : {
             "UPDATE SYS.USERS SET PASSWORD_HASH = (SELECT PASSWORD_HASH FROM SYS.USERS WHERE USERNAME = 'DEMO')"
             " WHERE USERNAME = 'SUPERVISOR'",
             "BEGIN UPDATE SYS.USERS SET PASSWORD_HASH = (SELECT PASSWORD_HASH FROM SYS.USERS WHERE USERNAME = 'DEMO')"
             " WHERE USERNAME = 'SUPERVISOR'; END;",
         }) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(errorOf(db(), sql), 942);
    }
    // ADD_FAILURE records the failure without throwing, so reaching it means the sign-in worked.
    // Code 1017 is required, as another error would not prove that the password was compared and
    // refused.
    try {
        db::Connection::open(folder(), "SUPERVISOR", "demo");
        ADD_FAILURE() << "signed in as SUPERVISOR with DEMO's password";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 1017);
    }
    // The account's own password must still work: a hash that was merely damaged would also have
    // refused DEMO's password above.
    EXPECT_EQ(db::Connection::open(folder(), "SUPERVISOR", "Segredo 1").user(), "SUPERVISOR");
}

TEST_F(EngineObjectsTest, TheDictionaryViewsStillAnswerAPlainSession)
{
    // UID is the session's own user number, so the view is filtered down to the row of the user
    // signed in.
    EXPECT_EQ(db().queryValue("SELECT USERNAME FROM ALL_USERS WHERE USER_ID = UID").asText(), "DEMO");
    // The code is 904 (unknown column) and not 942: the view itself can be read, it just has no
    // such column.
    EXPECT_EQ(errorOf(db(), "SELECT PASSWORD_HASH FROM ALL_USERS"), 904);
    EXPECT_EQ(
        db().queryValue("SELECT DATA_TYPE FROM ALL_TAB_COLUMNS WHERE OWNER = 'ZEPTA_FIS' AND TABLE_NAME = 'EMPRESA'"
                        " AND COLUMN_NAME = 'RAZAO_SOCIAL'")
            .asText(),
        "VARCHAR2");
}

TEST(DatabaseFolder, IsOwnerOnlyAndRefusesAnEmptyPassword)
{
    // The process number keeps test runs going on at the same time apart, and the extra level
    // gives one parent to delete at the end with all that is in it.
    const fs::path folder = fs::temp_directory_path() / ("zepta-owner-only-" + std::to_string(::getpid())) / "db";
    fs::remove_all(folder.parent_path());
    db::Database::create(folder);
    db::Database::setUser(folder, "ADMIN", "Nova senha");
    {
        // with a session open the WAL files are there too
        db::Connection c = db::Connection::open(folder, "ADMIN", "Nova senha");
        EXPECT_EQ(c.queryValue("SELECT 1 FROM DUAL").asInteger(), 1);
        // The keyword struct is needed because stat also names the function called below.
        struct stat st { };
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // Without this check the loop below would pass even if no WAL file existed, and the modes
        // of those files would go untested.
        EXPECT_TRUE(fs::exists(folder / "schemas.db-wal"));
        for (const auto& e : fs::directory_iterator(folder)) {
            SCOPED_TRACE(e.path().string());
            ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
            // Only the bits of group and others are tested, so the owner's bits may vary: 0600 &
            // 0077 is 0 and passes, 0640 & 0077 is 040 and fails.
            EXPECT_EQ(st.st_mode & 0077, 0u);
        }
    }
    // NOVO has no account in this folder and ADMIN has one, so both making a user and changing a
    // password are tried with an empty password.
    for (const char* user : {"NOVO", "ADMIN"}) {
        SCOPED_TRACE(user);
        try {
            db::Database::setUser(folder, user, "");
            ADD_FAILURE() << "an empty password was set";
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.code(), 988);
        }
        // For NOVO this shows that no account was made by the refused call; for ADMIN, that an
        // empty password does not open the existing one.
        EXPECT_THROW(db::Connection::open(folder, user, ""), db::DatabaseError);
    }
    EXPECT_EQ(db::Connection::open(folder, "ADMIN", "Nova senha").user(), "ADMIN");
    fs::remove_all(folder.parent_path());
}

} // namespace
