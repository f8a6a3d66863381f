#pragma once
// A template database built from suitedb/ (with the demo data set) once per CTest run (or once
// per test binary run by hand), and a fresh copy of it for each test.
#include "platform/db/engine/Connection.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace zepta::test {

// The demo login of the template database.
inline constexpr const char* kDemoUser = "DEMO";
inline constexpr const char* kDemoPassword = "demo";

// The template folder: the run's, or built on first use and removed when the binary ends.
const std::filesystem::path& templateDatabase();
// A new copy of the template in a folder of its own; the caller removes it (or uses DbTest).
std::filesystem::path copyOfTemplate();
// A session as the demo user on a folder.
platform::db::Connection openAsDemo(const std::filesystem::path& folder);
// An administrator of a folder (DDL and users are theirs), made on it by the first call.
inline constexpr const char* kAdminUser = "GESTOR";
inline constexpr const char* kAdminPassword = "gestor";
platform::db::Connection openAsAdmin(const std::filesystem::path& folder);
// One write of each kind on a demo folder's files: an update, a delete, the log's insert, a
// sequence's next value and a block's update.
inline constexpr const char* kWritesOfEveryKind[] = {
    "UPDATE ZEPTA_VEN.ENTIDADE SET NOME = 'Depois' WHERE CODIGO_ENTIDADE = 1001",
    "DELETE FROM ZEPTA_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = 1001",
    "INSERT INTO ZEPTA.LOG_ZEPTA (USUARIO, FORM, ACTION) VALUES ('DEMO', 'T', 'DEPOIS')",
    "SELECT ZEPTA_VEN.SQ_ENTIDADE.NEXTVAL FROM DUAL",
    "BEGIN UPDATE ZEPTA_VEN.ENTIDADE SET NOME = 'Bloco' WHERE CODIGO_ENTIDADE = 1001; END;",
};
// The ORA code of the error a statement ends with (its rows fetched); 0 when it runs.
int errorOf(platform::db::Connection& c, const std::string& sql);
// Runs one of the demo calendar's scripts (suitedb/demo_calendario) on a folder, as the host
// does for the demo database it creates.
void loadDemoCalendar(const std::filesystem::path& folder, const std::string& file = "ordem_compra.sql");

class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    const std::filesystem::path& folder() const { return folder_; }
    // The test's session as the demo user (opened on first use).
    platform::db::Connection& db();
    // Another session as the demo user on the same folder.
    platform::db::Connection openAsDemo() const;

private:
    std::filesystem::path folder_;
    std::optional<platform::db::Connection> db_;
};

} // namespace zepta::test
