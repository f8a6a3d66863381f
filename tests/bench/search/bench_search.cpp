// The global search dialog's search step (statement rewritten, query reopened, at most two rows
// looked at) over 200,000 entities, for the common calls: "Contendo" and "Iniciado" in
// "&Maiúsculas", a word that a few rows hold and one that no row holds.
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/frame/U_Library.h"
#include "platform/db/engine/Connection.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedDriver.h"
#include "suitedb/SuiteDb.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::forms;

constexpr int kEntidades = 200000;

struct Ambiente {
    std::filesystem::path pasta;
    std::optional<db::Connection> conexao;
    ui::ScriptedDriver driver{[](const std::string&) {}};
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

void Pesquisa(benchmark::State& state, const char* operador, const char* palavra)
{
    auto& a = ambiente();
    auto* f = a.dialogo;
    f->ComboBox2->SetItemIndex(f->ComboBox2->IndexOf(operador));
    f->RB_Maiusculas->SetChecked(true);
    f->Word_Search->SetText(palavra);
    for (auto _ : state) {
        f->SetModalResult(ui::mrNone);
        f->B_LocalizarClick(nullptr);
        benchmark::DoNotOptimize(f->Query.RecordCount());
    }
    state.counters["linhas"] = double(f->Query.RecordCount());
}

BENCHMARK_CAPTURE(Pesquisa, ContendoPalavraRara, "Contendo", "zebedeu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pesquisa, ContendoNenhuma, "Contendo", "inexistente")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pesquisa, IniciadoNome, "Iniciado", "francisca lima souza pecuária 1999")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pesquisa, ContendoNumero, "Contendo", "12345")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
