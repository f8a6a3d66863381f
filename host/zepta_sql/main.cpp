// zepta-sql: the shell of the suite's database.
//   zepta-sql create DIR [--demo | --demo-base]      creates a database folder from suitedb/: with
//                                                    --demo the host's demo database, with
//                                                    --demo-base its data set without the calendar
//   zepta-sql user DIR --user U [--admin]            adds a user or sets its password; --admin
//                                                    gives it the administrator right (DDL, users)
//   zepta-sql DIR --user U [--busy-timeout MS] [--timeout S] -e "STATEMENT" [-e ...]
// The password comes from the environment variable ZEPTA_PASSWORD or is asked for, never from
// the command line (where every user of the machine could read it). Query results print a
// header of column names and one line per row, tab-separated; NULL is an empty field, numbers
// have no trailing zeros and "." as decimal point, dates read "YYYY-MM-DD HH24:MI:SS".
#include "platform/db/engine/Connection.h"
#include "platform/sys/Password.h"
#include "suitedb/SuiteDb.h"
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace db = platform::db;

namespace {

int usage()
{
    std::cerr << "usage: zepta-sql create DIR [--demo | --demo-base]\n"
                 "       zepta-sql user DIR --user NAME [--admin]\n"
                 "       zepta-sql DIR --user NAME [--busy-timeout MS] [--timeout S] -e STATEMENT [-e STATEMENT ...]\n"
                 "The password comes from ZEPTA_PASSWORD or is asked for.\n";
    return 2;
}

std::string field(const db::Value& v)
{
    std::string s = v.asText();
    for (auto& c : s)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return usage();
    try {
        suitedb::registerRoutines();
        if (args[0] == "create") {
            if (args.size() < 2)
                return usage();
            const std::string modo = args.size() > 2 ? args[2] : "";
            if (modo == "--demo")
                suitedb::createDemoDatabase(args[1]);
            else if (modo == "--demo-base")
                suitedb::createDatabase(args[1], true);
            else if (modo.empty())
                suitedb::createDatabase(args[1], false);
            else
                return usage();
            return 0;
        }
        bool addUser = args[0] == "user";
        std::size_t i = addUser ? 1 : 0;
        if (i >= args.size())
            return usage();
        std::string folder = args[i++], user;
        std::vector<std::string> statements;
        db::Connection::Options options;
        bool admin = false;
        for (; i < args.size(); ++i) {
            if (args[i] == "--user" && i + 1 < args.size())
                user = args[++i];
            else if (args[i] == "-e" && i + 1 < args.size() && !addUser)
                statements.push_back(args[++i]);
            else if (args[i] == "--busy-timeout" && i + 1 < args.size() && !addUser)
                options.busyTimeoutMs = std::atoi(args[++i].c_str());
            else if (args[i] == "--timeout" && i + 1 < args.size() && !addUser)
                options.statementTimeoutMs = std::atoi(args[++i].c_str()) * 1000;
            else if (args[i] == "--admin" && addUser)
                admin = true;
            else
                return usage();
        }
        if (user.empty())
            return usage();
        if (addUser) {
            // a name the engine keeps for itself is refused before a password is asked for (setUser
            // throws for it before it hashes or writes anything)
            if (db::Database::reservedUser(user))
                db::Database::setUser(folder, user, "-");
            db::Database::setUser(folder, user, platform::sys::passwordFor(user), admin);
            return 0;
        }
        const std::string password = platform::sys::passwordFor(user);
        db::Connection c = db::Connection::open(folder, user, password, options);
        for (auto& sql : statements) {
            db::Statement st = c.prepare(sql);
            if (!st.isQuery()) {
                st.execute();
                continue;
            }
            bool header = false;
            auto printHeader = [&] {
                for (int k = 0; k < st.columnCount(); ++k)
                    std::cout << (k ? "\t" : "") << st.columnName(k);
                std::cout << '\n';
                header = true;
            };
            while (st.step()) {
                // the whole row is read first: a value that cannot be read leaves no partial output
                std::string line;
                for (int k = 0; k < st.columnCount(); ++k)
                    line += (k ? "\t" : "") + field(st.value(k));
                if (!header)
                    printHeader();
                std::cout << line << '\n';
            }
            if (!header)
                printHeader();
        }
        std::cout.flush();
        return 0;
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << e.what() << '\n';
        return 1;
    }
}
