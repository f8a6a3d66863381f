// The zepta-sql shell: output format, errors and the exit status.
#include "platform/db/engine/Connection.h"
#include "tests/support/CaminhosTeste.h"
#include "tests/support/DbFixture.h"
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

// What one run left behind: everything the program wrote, standard error mixed in with standard
// output, and its exit status.
struct ShellRun {
    std::string out;
    // Stays -1 when popen fails or the shell does not exit normally, so neither can pass for the
    // 0, 1 or 2 that the tests expect.
    int status = -1;
};

// Runs zepta-sql with the password given in the environment ("" for none) and no input.
ShellRun shell(const std::string& args, const std::string& password = "demo", const std::string& input = "")
{
    ShellRun r;
    // Unsetting the variable first makes an empty password mean none at all, whatever the test run
    // inherited. The input is printf's format, so "demo\\n" in a test reaches the program as demo
    // and a line end; it must hold no % or single quote. args is pasted in as it is, so callers
    // quote the folder themselves.
    std::string cmd = "unset ZEPTA_PASSWORD; printf '" + input + "' | " +
        (password.empty() ? std::string() : "ZEPTA_PASSWORD='" + password + "' ") + "'" + ZEPTA_SQL_PROGRAM + "' " +
        args + " 2>&1";
    FILE* f = popen(cmd.c_str(), "r");
    char buf[512];
    while (f && fgets(buf, sizeof buf, f))
        r.out += buf;
    // The status of a pipeline is that of its last command, so this is the program's status and
    // not printf's.
    int st = f ? pclose(f) : -1;
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// A plain table of the test's own, for rows that other sessions and processes must see
// (the IN-list table is private to each session).
class SharedTableTest : public zepta::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Run on the folder and not as the shell's user: DEMO is refused CREATE TABLE, as a later
        // test checks.
        platform::db::Database::runScript(folder(),
                                          "CREATE TABLE ZEPTA.TESTE_COMPARTILHADA (\n"
                                          "  CHAVE     NUMBER(10),\n"
                                          "  NUMERO    NUMBER,\n"
                                          "  DATA      DATE,\n"
                                          "  CARACTER  VARCHAR2(4000)\n"
                                          ");\n");
    }
};

class ShellTest : public SharedTableTest { };

TEST_F(ShellTest, QueriesPrintAHeaderAndTabSeparatedRows)
{
    db().execute("INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO, DATA) VALUES (1, 2.50, TO_DATE('07/03/2024 "
                 "14:05', 'DD/MM/YYYY HH24:MI'))");
    // The three statements share one session: the company set by the second is what GET_EMPRESA
    // answers in the third.
    ShellRun r =
        shell("'" + folder().string() +
              "' --user DEMO"
              " -e \"SELECT CHAVE, NUMERO, DATA, CARACTER \\\"Texto é\\\" FROM ZEPTA.TESTE_COMPARTILHADA\""
              " -e \"BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(2); END;\""
              " -e \"SELECT RAZAO_SOCIAL FROM ZEPTA_FIS.EMPRESA WHERE CODIGO_EMPRESA = ZEPTA.PKG_ZEPTA.GET_EMPRESA\"");
    EXPECT_EQ(r.status, 0);
    // CARACTER was never inserted, so its NULL prints as nothing after the last tab. 2.50 loses
    // its zero, the quoted alias keeps its case and accent, and the BEGIN block prints no line.
    EXPECT_EQ(r.out,
              "CHAVE\tNUMERO\tDATA\tTexto é\n"
              "1\t2.5\t2024-03-07 14:05:00\t\n"
              "RAZAO_SOCIAL\n"
              "Frigorífico Demonstração Filial Goiás\n");
}

TEST_F(ShellTest, AFailingStatementPrintsTheMessageAndExitsWithOne)
{
    // what ran before stays printed; nothing of a row that cannot be read is
    const std::pair<const char*, const char*> cases[] = {
        {"-e \"SELECT 1 X FROM DUAL\" -e \"SELECT * FROM ZEPTA.NADA\" -e \"SELECT 2 Y FROM DUAL\"",
         "X\n1\nORA-00942: table or view does not exist\n"},
        {"-e \"SELECT 'a' T, SYSDATE + 3000000 D FROM DUAL\"", "ORA-01841: (full) year must be between 1 and 9999\n"},
    };
    // The first case stops at the missing table, so SELECT 2 never runs. In the second, 3000000
    // days are some 8200 years, which takes the date past year 9999; not even the header T, D is
    // printed, since the first row already fails.
    for (auto [statements, out] : cases) {
        ShellRun r = shell("'" + folder().string() + "' --user DEMO " + statements);
        EXPECT_EQ(r.status, 1) << statements;
        EXPECT_EQ(r.out, out);
    }
    EXPECT_EQ(shell("'" + folder().string() + "' --user DEMO -e \"SELECT 1 FROM DUAL\"", "errada").status, 1);
}

TEST_F(ShellTest, CreatesADatabaseFolderWithOrWithoutTheDemoData)
{
    auto plain = folder() / "plain";
    ASSERT_EQ(shell("create '" + plain.string() + "'").status, 0);
    // The demo login that opens the fixture's folder fails here, because this database was created
    // without the demo data.
    EXPECT_EQ(shell("'" + plain.string() + "' --user DEMO -e \"SELECT 1 FROM DUAL\"").status, 1);
    ASSERT_EQ(shell("user '" + plain.string() + "' --user ADMIN", "Nova senha").status, 0);
    // The user was given as ADMIN and logs in as admin, so the case of the name does not matter. A
    // count of 0 also shows that the table exists, only without rows.
    ShellRun r =
        shell("'" + plain.string() + "' --user admin -e \"SELECT COUNT(*) N FROM ZEPTA_FIS.EMPRESA\"", "Nova senha");
    EXPECT_EQ(r.out, "N\n0\n");
    EXPECT_EQ(shell("create '" + plain.string() + "'").status, 1); // never over an existing database
}

TEST_F(ShellTest, ThePasswordComesFromTheEnvironmentOrStandardInputNeverFromTheCommandLine)
{
    const std::string base = "'" + folder().string() + "' --user DEMO";
    ShellRun r = shell(base + " --password demo -e \"SELECT 1 FROM DUAL\"");
    // Status 2 is for a command line the program does not accept; a failed login or statement
    // gives 1.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("usage:"), std::string::npos);
    EXPECT_EQ(r.out.find("--password"), std::string::npos);
    // With nothing in the environment the password is the first line of the input. The exact
    // output also shows that no prompt is written when the input is a pipe.
    EXPECT_EQ(shell(base + " -e \"SELECT 7 N FROM DUAL\"", "", "demo\\n").out, "N\n7\n");
    EXPECT_EQ(shell(base + " -e \"SELECT 7 N FROM DUAL\"", "", "errada\\n").status, 1);
    // a new user is never given an empty password
    auto plain = folder() / "plain";
    ASSERT_EQ(shell("create '" + plain.string() + "'").status, 0);
    r = shell("user '" + plain.string() + "' --user ADMIN", "", "\\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "ORA-00988: missing or invalid password(s)\n");
}

TEST_F(ShellTest, AnAdministratorIsMadeByTheShellAndTheEnginesNamesAreRefused)
{
    const std::string dir = "'" + folder().string() + "'";
    const std::string ddl = " -e \"CREATE TABLE ZEPTA.DO_GESTOR (X NUMBER)\"";
    ShellRun r = shell(dir + " --user DEMO" + ddl);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "ORA-01031: insufficient privileges\n");
    ASSERT_EQ(shell("user " + dir + " --user GESTOR --admin", "Chefe 1").status, 0);
    EXPECT_EQ(shell(dir + " --user GESTOR" + ddl, "Chefe 1").status, 0);
    // the password is not even asked for a name the engine keeps
    for (const char* name : {"SYS", "system", "PUBLIC"}) {
        // The lower-case name shows that the refusal ignores case. "assword" matches the word with
        // either a capital or a small p.
        r = shell("user " + dir + " --user " + name, "", "Segredo\\n");
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_NE(r.out.find("ORA-01920"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("assword"), std::string::npos) << r.out;
    }
}

} // namespace
