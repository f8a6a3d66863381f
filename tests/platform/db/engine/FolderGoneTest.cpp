// A database folder whose files are removed or replaced under an open session: every write and
// commit of that session fails with ORA-01116 instead of answering success into files nobody
// will see again; its reads go on.
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/FolderWatch.h"
#include "platform/db/engine/Session.h"
#include "tests/support/DbFixture.h"
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace db = platform::db;
namespace fs = std::filesystem;

namespace {

class FolderGoneTest : public zepta::test::DbTest { };

TEST_F(FolderGoneTest, WritesAndCommitsOnRemovedOrReplacedFilesFailAndReadsGoOn)
{
    const fs::path copia = folder().string() + "-copia";
    fs::copy(folder(), copia);
    const struct {
        const char* nome;
        // false where this machine does not let the test do it (a mount needs its rights)
        bool (*apaga)(const fs::path& pasta, const fs::path& copia);
    } casos[] = {
        {"folder removed", [](const fs::path& pasta, const fs::path&) { return fs::remove_all(pasta) > 0; }},
        {"files removed, the folder kept",
         [](const fs::path& pasta, const fs::path&) {
             for (const char* f : {"schemas.db", "autonomous.db"})
                 fs::remove(pasta / f);
             return true;
         }},
        {"files replaced",
         [](const fs::path& pasta, const fs::path& copia) {
             for (const char* f : {"schemas.db", "autonomous.db"}) {
                 fs::copy_file(copia / f, pasta / (std::string(f) + ".novo"));
                 fs::rename(pasta / (std::string(f) + ".novo"), pasta / f);
             }
             return true;
         }},
        {"folder moved away and a copy put in its place",
         [](const fs::path& pasta, const fs::path& copia) {
             fs::rename(pasta, pasta.string() + "-movida");
             fs::copy(copia, pasta);
             return true;
         }},
        {"the folder above moved away and a copy put in its place",
         [](const fs::path& pasta, const fs::path& copia) {
             fs::rename(pasta.parent_path(), pasta.parent_path().string() + "-movida");
             fs::create_directory(pasta.parent_path());
             fs::copy(copia, pasta);
             return true;
         }},
        {"a copy mounted over the folder",
         [](const fs::path& pasta, const fs::path& copia) {
             return ::mount(copia.c_str(), pasta.c_str(), nullptr, MS_BIND, nullptr) == 0;
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // the session's folder inside one of its own, which a case moves
        const fs::path acima = folder().string() + "-sessao", pasta = acima / "dados";
        for (const fs::path& p : {acima, fs::path(acima.string() + "-movida")})
            fs::remove_all(p);
        fs::create_directory(acima);
        fs::copy(copia, pasta);
        db::Connection c = zepta::test::openAsDemo(pasta);
        const std::int64_t entidades = c.queryValue("SELECT COUNT(*) FROM ZEPTA_VEN.ENTIDADE").asInteger();
        c.begin();
        c.execute("UPDATE ZEPTA_VEN.ENTIDADE SET NOME = 'Antes' WHERE CODIGO_ENTIDADE = 1001");
        if (!caso.apaga(pasta, copia)) {
            c.rollback();
            fs::remove_all(acima);
            continue;
        }
        // the transaction open before: its commit fails, and nothing of it is taken for stored
        try {
            c.commit();
            ADD_FAILURE() << "a commit succeeded on removed files";
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.code(), 1116) << e.what();
            EXPECT_NE(std::string(e.what()).find("removed or replaced"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(c.inTransaction());
        EXPECT_EQ(c.queryValue("SELECT COUNT(*) FROM ZEPTA_VEN.ENTIDADE").asInteger(), entidades) << "reads go on";
        for (const char* escrita : zepta::test::kWritesOfEveryKind) {
            SCOPED_TRACE(escrita);
            EXPECT_EQ(zepta::test::errorOf(c, escrita), 1116);
        }
        // a write inside a transaction fails at once, not only at its commit
        c.begin();
        EXPECT_EQ(zepta::test::errorOf(c, "UPDATE ZEPTA_VEN.ENTIDADE SET NOME = 'Txn' WHERE CODIGO_ENTIDADE = 1001"),
                  1116);
        EXPECT_EQ(zepta::test::errorOf(c,
                                       "BEGIN UPDATE ZEPTA_VEN.ENTIDADE SET NOME = 'Bloco' WHERE"
                                       " CODIGO_ENTIDADE = 1001; END;"),
                  1116);
        c.rollback();
        // the session's own rows are in memory: they still work
        c.execute("INSERT INTO ZEPTA.ZEPTA_SESSION (NAME, N_VALUE) VALUES ('EMPRESA', 1)");
        EXPECT_EQ(c.queryValue("SELECT N_VALUE FROM ZEPTA.ZEPTA_SESSION WHERE NAME = 'EMPRESA'").asInteger(), 1);
        ::umount2(pasta.c_str(), MNT_DETACH); // the mounted copy first: its files are the test's
        for (const fs::path& p : {acima, fs::path(acima.string() + "-movida")})
            fs::remove_all(p);
    }
    fs::remove_all(copia);
}

// The files are looked at once per transaction (at its first write) and at its commit, not at
// each of its writes; every commit of its own (a write outside a transaction) looks. Each look
// asks only the file that is written: the schemas file for the tables, the autonomous one for
// the log and the sequences.
TEST_F(FolderGoneTest, ATransactionLooksAtTheFileItWritesAtItsFirstWriteAndItsCommit)
{
    db::Connection& c = db();
    const std::uint64_t& looks = c.impl().filesChecks;
    const char* update = "UPDATE ZEPTA_VEN.ENTIDADE SET NOME = 'Antes' WHERE CODIGO_ENTIDADE = 1001";
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        c.begin();
        const std::uint64_t antes = looks;
        for (int i = 0; i < 20; ++i) {
            c.execute(update);
            c.execute("BEGIN UPDATE ZEPTA_VEN.ENTIDADE SET NOME = 'Bloco' WHERE CODIGO_ENTIDADE = 1001; END;");
        }
        EXPECT_EQ(looks - antes, 1u) << "twenty updates and twenty blocks in one transaction";
        const std::uint64_t escritas = looks;
        c.commit();
        EXPECT_EQ(looks - escritas, 1u) << "the commit looks once";
    }
    const struct {
        const char* escrita;
        std::uint64_t olhadas;
    } fora[] = {
        {update, 1},
        {"INSERT INTO ZEPTA.LOG_ZEPTA (USUARIO, FORM, ACTION) VALUES ('DEMO', 'T', 'FORA')", 1},
        {"SELECT ZEPTA_VEN.SQ_ENTIDADE.NEXTVAL FROM DUAL", 1},
    };
    for (const auto& caso : fora) {
        SCOPED_TRACE(caso.escrita);
        const std::uint64_t antes = looks;
        zepta::test::errorOf(c, caso.escrita);
        EXPECT_EQ(looks - antes, caso.olhadas) << "a write outside a transaction is a commit of its own";
    }
    // a sequence's value inside a transaction commits the autonomous file alone: the transaction's
    // next write does not look again
    c.begin();
    c.execute(update);
    const std::uint64_t antes = looks;
    zepta::test::errorOf(c, "SELECT ZEPTA_VEN.SQ_ENTIDADE.NEXTVAL FROM DUAL");
    c.execute(update);
    EXPECT_EQ(looks - antes, 1u);
    c.commit();
}

// With the folder watched, a look asks the file system only after an event that may concern the
// file it looks at: other files made, renamed and removed in the folder and above it, and another
// session on the folder, ask nothing; a file renamed away and back is asked once, then is quiet.
TEST_F(FolderGoneTest, ALookAsksTheFileSystemOnlyAfterAChangeThatMayConcernItsFile)
{
    db::Connection& c = db();
    if (!c.impl().watch || !c.impl().watch->active())
        GTEST_SKIP() << "the folder's file system is not watched";
    const std::uint64_t& looks = c.impl().filesChecks;
    const std::uint64_t& asked = c.impl().filesAsked;
    const char* update = "UPDATE ZEPTA_VEN.ENTIDADE SET NOME = 'Antes' WHERE CODIGO_ENTIDADE = 1001";
    const char* log = "INSERT INTO ZEPTA.LOG_ZEPTA (USUARIO, FORM, ACTION) VALUES ('DEMO', 'T', 'VIGIA')";
    c.execute(update);
    c.execute(log);
    const std::uint64_t olhadas = looks, perguntas = asked;
    for (const fs::path& lugar : {folder(), folder().parent_path()}) {
        const fs::path outro = lugar / ("vigia-" + folder().filename().string());
        for (int i = 0; i < 5; ++i) {
            {
                db::Connection outra = zepta::test::openAsDemo(folder());
            }
            std::FILE* f = std::fopen(outro.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fclose(f);
            fs::rename(outro, outro.string() + ".2");
            fs::remove(outro.string() + ".2");
            c.begin();
            c.execute(update);
            c.commit();
            c.execute(log);
        }
    }
    EXPECT_EQ(looks - olhadas, 30u);
    EXPECT_EQ(asked - perguntas, 0u) << "nothing happened to the session's files";
    const fs::path autonomo = folder() / "autonomous.db", longe = folder() / "autonomous.db.longe";
    fs::rename(autonomo, longe);
    fs::rename(longe, autonomo);
    c.execute(update);
    EXPECT_EQ(asked - perguntas, 0u) << "the schemas file was not touched";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(zepta::test::errorOf(c, log), 0) << "the same file is back in its place";
    EXPECT_EQ(asked - perguntas, 1u) << "asked once after the rename, then quiet";
}

} // namespace
