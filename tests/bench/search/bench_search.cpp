// The global search dialog's search step (statement rewritten, query reopened, at most two rows
// looked at) over 200,000 entities, for the common calls: "Contendo" and "Iniciado" in
// "&Maiúsculas", a word that a few rows hold and one that no row holds. Beside each, the same
// search in plain sqlite3 (upper() LIKE on the same file, opened in the engine's threading mode,
// every found row read), which must find as many rows.
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/frame/U_Library.h"
#include "platform/db/engine/Connection.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedDriver.h"
#include "suitedb/SuiteDb.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::forms;
using zepta::kMarcaOrderBy;
using zepta::kMarcaWhere;

constexpr int kEntidades = 200000;

struct Ambiente {
    std::filesystem::path pasta;
    std::optional<db::Connection> conexao;
    ui::ScriptedDriver driver {[](const std::string&) {}};
    TF_PesquisaGlobal5* dialogo = nullptr;

    Ambiente()
    {
        pasta = std::filesystem::temp_directory_path() / ("bench_search_" + std::to_string(getpid()));
        std::filesystem::remove_all(pasta);
        suitedb::createDatabase(pasta, true);
        conexao.emplace(db::Connection::open(pasta, "DEMO", "demo"));
        const char* nomes[] = {"João", "Maria", "José", "Ana", "Antônio", "Francisca", "Carlos", "Paulo"};
        const char* sobrenomes[] = {"Silva", "Santos", "Oliveira", "Souza", "Rodrigues", "Ferreira", "Alves", "Lima"};
        conexao->begin();
        auto ins = conexao->prepare(
            "INSERT INTO ZEPTA_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ, TIPO_ENTIDADE, ATIVA) "
            "VALUES (:id, :cod, :nome, :cpf, 'F', 1)");
        for (int i = 0; i < kEntidades; ++i) {
            std::string nome = std::string(nomes[i % 8]) + " " + sobrenomes[(i / 8) % 8] + " " +
                sobrenomes[(i / 64) % 8] + " Pecuária " + std::to_string(i);
            // A handful of rows carry a rare word.
            if (i % 50000 == 17)
                nome += " Zebedeu";
            ins.bind("id", db::Value(100000 + i));
            ins.bind("cod", db::Value(i));
            ins.bind("nome", db::Value(nome));
            ins.bind("cpf", db::Value(std::to_string(10000000000LL + i)));
            ins.execute();
            ins.reset();
        }
        conexao->commit();
        ui::Application().SetDriver(&driver);
        zepta::frame::CarregaBiblioteca();
        zepta::frame::DBSync(&*conexao);
        dialogo = F_PesquisaGlobal5;
        // The dialog as Open leaves it, without the modal show.
        auto& sql = dialogo->Query.SQL();
        sql.Add("SELECT * FROM (");
        sql.Add("SELECT ID_ENTIDADE \"Código\", NOME \"Nome\", CPF_CNPJ \"CPF/CNPJ\" FROM ZEPTA_VEN.ENTIDADE "
                "WHERE ATIVA = 1");
        sql.Add(")");
        sql.Add(kMarcaWhere);
        sql.Add(kMarcaOrderBy);
        dialogo->ComboBox1->SetItems({"Código", "Nome", "CPF/CNPJ"});
        dialogo->ComboBox1->SetItemIndex(1);
    }
    ~Ambiente()
    {
        zepta::frame::LibExit();
        ui::Application().Reset();
        conexao.reset();
        std::filesystem::remove_all(pasta);
    }
};

Ambiente& ambiente()
{
    static Ambiente a;
    return a;
}

// Rows the dialog found for (operador, palavra).
int linhasDoDialogo(const char* operador, const char* palavra)
{
    auto* f = ambiente().dialogo;
    f->ComboBox2->SetItemIndex(f->ComboBox2->IndexOf(operador));
    f->RB_Maiusculas->SetChecked(true);
    f->Word_Search->SetText(palavra);
    f->SetModalResult(ui::mrNone);
    f->B_LocalizarClick(nullptr);
    return f->Query.RecordCount();
}

void Pesquisa(benchmark::State& state, const char* operador, const char* palavra)
{
    int linhas = linhasDoDialogo(operador, palavra); // the database is made before the timing
    for (auto _ : state)
        benchmark::DoNotOptimize(linhas = linhasDoDialogo(operador, palavra));
    state.counters["linhas"] = linhas;
}

// The dialog's pattern as plain sqlite3 needs it: its upper() changes ASCII letters only.
std::string padraoSqlite(const char* operador, const char* palavra)
{
    std::string p = palavra;
    for (char& ch : p)
        if (ch >= 'a' && ch <= 'z')
            ch = char(ch - 'a' + 'A');
    return std::string(operador) == "Contendo" ? "%" + p + "%" : p + "%";
}

void Sqlite(benchmark::State& state, const char* operador, const char* palavra)
{
    const int esperadas = linhasDoDialogo(operador, palavra);
    sqlite3* h = nullptr;
    // The engine opens its handles without SQLite's mutexes (one thread); so does this side.
    if (sqlite3_open_v2((ambiente().pasta / "schemas.db").string().c_str(), &h,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        state.SkipWithError("schemas.db did not open");
        sqlite3_close(h);
        return;
    }
    const std::string padrao = padraoSqlite(operador, palavra);
    int linhas = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h,
                           "SELECT * FROM (SELECT ID_ENTIDADE, NOME, CPF_CNPJ FROM ZEPTA_VEN__ENTIDADE "
                           "WHERE ATIVA = 1) WHERE upper(NOME) LIKE ?1",
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, padrao.data(), int(padrao.size()), SQLITE_STATIC);
        linhas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
            std::string nome(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                             std::size_t(sqlite3_column_bytes(st, 1)));
            std::string cpf(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                            std::size_t(sqlite3_column_bytes(st, 2)));
            benchmark::DoNotOptimize(nome);
            benchmark::DoNotOptimize(cpf);
            ++linhas;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    state.counters["linhas"] = linhas;
    if (linhas != esperadas)
        state.SkipWithError(
            ("plain sqlite3 found " + std::to_string(linhas) + " rows, the dialog " + std::to_string(esperadas))
                .c_str());
}

#define PESQUISA(nome, operador, palavra)                                                                              \
    BENCHMARK_CAPTURE(Pesquisa, nome, operador, palavra)->Unit(benchmark::kMillisecond);                               \
    BENCHMARK_CAPTURE(Sqlite, nome, operador, palavra)->Unit(benchmark::kMillisecond)

PESQUISA(ContendoPalavraRara, "Contendo", "zebedeu");
PESQUISA(ContendoNenhuma, "Contendo", "inexistente");
PESQUISA(IniciadoNome, "Iniciado", "francisca lima souza pecuária 1999");
PESQUISA(ContendoNumero, "Contendo", "12345");

} // namespace

BENCHMARK_MAIN();
