// The built library loaded by a host that does not share its own copy of the platform layers:
// only the entry points and the database connect the two, as with a host of another make.
#include "tests/support/DbFixture.h"

#include <gtest/gtest.h>

#include "tests/support/CaminhosTeste.h"
#include <dlfcn.h>

namespace {

using platform::db::Binds;

class BibliotecaSeparada : public zepta::test::DbTest { };

TEST_F(BibliotecaSeparada, BindsAndReleasesThroughTheEntryPointsOnly)
{
    void* lib = ::dlopen(ZEPTA_PEC_OC_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    auto dbSync = reinterpret_cast<void (*)(void*, void*, void*)>(::dlsym(lib, "DBSync"));
    auto exOrdemCompra = reinterpret_cast<void (*)(void*, bool)>(::dlsym(lib, "Ex_F_OrdemCompra"));
    auto libExit = reinterpret_cast<void (*)()>(::dlsym(lib, "LibExit"));
    ASSERT_TRUE(dbSync && exOrdemCompra && libExit);

    db().execute("INSERT INTO ZEPTA.ZEPTA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*LANGUAGE', '3', 1)");
    db().execute("INSERT INTO ZEPTA.ZEPTA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('OUTRO', 'x', 2)");
    dbSync(nullptr, &db(), nullptr);
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA.ZEPTA_SESSION WHERE NAME LIKE '*BDE*%'").asInteger(), 0);
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA.ZEPTA_SESSION").asInteger(), 1);
    // The library's own forms have no user-interface driver in a host that shares nothing: the
    // modal opening fails and the screen is freed.
    EXPECT_THROW(exOrdemCompra(nullptr, true), std::exception);
    libExit();
    // The host's session goes on after the release.
    EXPECT_EQ(db().queryValue("SELECT 1 FROM DUAL").asInteger(), 1);
    ::dlclose(lib);
}

} // namespace
