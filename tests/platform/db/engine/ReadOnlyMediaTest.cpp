// A database folder on media that cannot be written opens for reading; every write is refused
// with ORA-16000 and nothing is changed.
#include "platform/db/engine/Connection.h"
#include "tests/support/DbFixture.h"
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace db = platform::db;
namespace fs = std::filesystem;

namespace {

// Makes a folder read-only for this test. As root (who may write anything) it becomes a
// read-only bind mount onto itself, in a mount namespace of this thread's own so that no other
// process sees it; as anyone else the write rights are taken away.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const fs::path& folder)
        : folder_(folder)
    {
        if (::geteuid() != 0) {
            for (const char* f : {"schemas.db", "autonomous.db"})
                fs::permissions(folder / f, fs::perms::owner_read);
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
            how_ = How::Rights;
            return;
        }
        if (::unshare(CLONE_NEWNS) != 0) {
            why_ = std::string("no mount namespace: ") + std::strerror(errno);
            return;
        }
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            why_ = std::string("no bind mount: ") + std::strerror(errno);
            return;
        }
        how_ = How::Mount;
        if (::mount("none", folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            why_ = std::string("no read-only remount: ") + std::strerror(errno);
    }
    ~ReadOnlyFolder() { restore(); }
    void restore()
    {
        if (how_ == How::Mount)
            ::umount2(folder_.c_str(), MNT_DETACH);
        if (how_ == How::Rights) {
            fs::permissions(folder_, fs::perms::owner_all);
            for (const char* f : {"schemas.db", "autonomous.db"})
                fs::permissions(folder_ / f, fs::perms::owner_read | fs::perms::owner_write);
        }
        how_ = How::None;
    }
    // Why the folder could not be made read-only here ("" when it is).
    const std::string& why() const { return why_; }

private:
    enum class How { None, Mount, Rights };
    fs::path folder_;
    How how_ = How::None;
    std::string why_;
};

class ReadOnlyMediaTest : public zepta::test::DbTest { };

TEST_F(ReadOnlyMediaTest, AFolderThatCannotBeWrittenIsReadAndRefusesEveryWrite)
{
    // what the media holds, written and closed before it became read-only
    std::int64_t entidades = 0, seq = 0;
    {
        db::Connection antes = zepta::test::openAsDemo(folder());
        entidades = antes.queryValue("SELECT COUNT(*) FROM ZEPTA_VEN.ENTIDADE").asInteger();
        seq = antes.queryValue("SELECT ZEPTA_VEN.SQ_ENTIDADE.NEXTVAL FROM DUAL").asInteger();
        antes.execute("UPDATE ZEPTA_VEN.ENTIDADE SET NOME = 'Antes' WHERE CODIGO_ENTIDADE = 1001");
        antes.execute("INSERT INTO ZEPTA.LOG_ZEPTA (USUARIO, FORM, ACTION) VALUES ('DEMO', 'T', 'ANTES')");
    }
    ASSERT_GT(entidades, 0);
    {
        ReadOnlyFolder readOnly(folder());
        if (!readOnly.why().empty())
            GTEST_SKIP() << readOnly.why();
        db::Connection c = zepta::test::openAsDemo(folder());
        EXPECT_EQ(c.queryValue("SELECT COUNT(*) FROM ZEPTA_VEN.ENTIDADE").asInteger(), entidades);
        EXPECT_EQ(c.queryValue("SELECT NOME FROM ZEPTA_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = 1001").asText(), "Antes");
        EXPECT_EQ(c.queryValue("SELECT COUNT(*) FROM ZEPTA.LOG_ZEPTA WHERE ACTION = 'ANTES'").asInteger(), 1);
        EXPECT_EQ(c.queryValue("SELECT COUNT(*) FROM ALL_USERS WHERE USERNAME = 'DEMO'").asInteger(), 1);
        // the session's own rows are in memory: they still work
        c.execute("INSERT INTO ZEPTA.ZEPTA_SESSION (NAME, N_VALUE) VALUES ('EMPRESA', 1)");
        EXPECT_EQ(c.queryValue("SELECT N_VALUE FROM ZEPTA.ZEPTA_SESSION WHERE NAME = 'EMPRESA'").asInteger(), 1);
        for (const char* escrita : zepta::test::kWritesOfEveryKind) {
            SCOPED_TRACE(escrita);
            EXPECT_EQ(zepta::test::errorOf(c, escrita), 16000);
        }
        try {
            c.begin();
            c.execute("UPDATE ZEPTA_VEN.ENTIDADE SET NOME = 'Transacao' WHERE CODIGO_ENTIDADE = 1001");
            ADD_FAILURE() << "a transaction wrote on a read-only folder";
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.code(), 16000) << e.what();
        }
        c.rollback();
        // a second session (the integration log's) and a password check open as well
        db::Connection outra = c.openAnother();
        EXPECT_EQ(outra.queryValue("SELECT COUNT(*) FROM ZEPTA_VEN.ENTIDADE").asInteger(), entidades);
        EXPECT_THROW(db::Connection::open(folder(), "DEMO", "errada"), db::DatabaseError);
        // and a user cannot be made or changed there
        try {
            db::Database::setUser(folder(), "NOVO", "novo");
            ADD_FAILURE() << "a user was made on a read-only folder";
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.code(), 16000) << e.what();
        }
    }
    // writable again: nothing was changed, and writes go on
    db::Connection c = zepta::test::openAsDemo(folder());
    EXPECT_EQ(c.queryValue("SELECT NOME FROM ZEPTA_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = 1001").asText(), "Antes");
    EXPECT_EQ(c.queryValue("SELECT COUNT(*) FROM ZEPTA.LOG_ZEPTA WHERE ACTION = 'DEPOIS'").asInteger(), 0);
    EXPECT_EQ(c.queryValue("SELECT ZEPTA_VEN.SQ_ENTIDADE.NEXTVAL FROM DUAL").asInteger(), seq + 1);
    c.execute("UPDATE ZEPTA_VEN.ENTIDADE SET NOME = 'Depois' WHERE CODIGO_ENTIDADE = 1001");
}

} // namespace
