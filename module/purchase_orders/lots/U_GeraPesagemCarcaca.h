#pragma once
// Carcass weighings generated for a slaughter lot without scale records: for a head count,
// species and average half-carcass weight, one weighing per head with two random half weights
// around the average, the weight class they fall in, the default quality and typing, and other
// qualities for the lightest 30 % of the generated heads. Existing weighings stay (the new ones
// are appended) or are overwritten; the last run's new weighings can be undone. A run is one
// transaction and leaves an audit row.
#include "module/common/NumEdit.h"
#include "module/common/U_Recusa.h"
#include "module/forms/C_Form5.h"
#include "platform/db/dataset/Field.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Random.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
class TDateTimeEdit;
}

namespace zepta::purchase_orders {

// ---- the rules of a run ----

inline constexpr int kQualidadeGerada = 24; // quality of every generated carcass
inline constexpr int kTipificacaoGerada = 54; // typing of every generated carcass

inline const char* const kParametrosGeracao = "É necessário informar os parâmetros!";
inline const char* const kUltrapassaLote = "Valor ultrapassa a Quantidade de Cabeças existente no Lote!";
inline const char* const kDataAbateGeracao = "É necessário informar a Data Abate do lote!";

// The two half weights of one head: the first 0.8 to just under 1.16 times the average in steps
// of 0.1 kg, the second the first plus up to about 1 %, each rounded up to the half kilo.
struct PesoCabeca {
    double Peso1 = 0, Peso2 = 0;
    bool operator==(const PesoCabeca&) const = default;
};
PesoCabeca PesosDaCabeca(double media, platform::sys::RandomSource& aleatorio);

enum class ModoGeracao { Nova, Acrescenta, Substitui };

struct EntradaGeracao {
    double Cabecas = 0, Media = 0, Especie = 0; // as typed
    bool LoteSemInicio = false; // the lot has no slaughter start yet
    bool DataInformada = false; // the dialog's slaughter date is filled
};
// The checks before the questions, in their order.
std::optional<Recusa> RecusaParametrosGeracao(const EntradaGeracao& e);

struct LimiteGeracao {
    ModoGeracao Modo = ModoGeracao::Nova;
    int Cabecas = 0;
    int Existentes = 0; // weighings the lot has
    double Prevista = 0; // the order's planned heads
};
// More heads than the lot may hold once the run is done: new and appended heads add to the lot,
// a replacement rewrites the lot's weighings (adding those it lacks) and so holds the heads asked.
std::optional<Recusa> RecusaLimiteGeracao(const LimiteGeracao& l);

// The half-carcass number before the run's first head.
struct NumeracaoAnterior {
    int MaiorCarcaca1 = 0, MaiorCarcaca2 = 0; // over the lot's weighings
    int PrimeiraCarcaca1 = 0, PrimeiraCarcaca2 = 0; // of its lowest-id weighing
};
int NumeroAntesDaGeracao(ModoGeracao modo, const NumeracaoAnterior& n);

struct CarcacaGerada {
    double Id = 0;
    double Peso2 = 0;
};
struct QualidadeCarcaca {
    double Id = 0;
    int Qualidade = 0;
    bool operator==(const QualidadeCarcaca&) const = default;
};
// Trunc(30 % of the heads) of the run's weighings, lightest second half first, each get the next
// of the other qualities (the last one repeating).
std::vector<QualidadeCarcaca> QualidadesDaGeracao(std::vector<CarcacaGerada> geradas, int cabecas,
                                                  const std::vector<int>& outrasQualidades);

// ---- the dialog ----

// A date column's value, none when it is empty.
std::optional<platform::sys::DateTime> DataOuNada(const platform::db::Field& campo);

// What the order detail passes for its focused lot.
struct LoteGeracao {
    double IdLote = 0;
    double NumeroOrdem = 0;
    std::optional<platform::sys::DateTime> DataAbate {}; // the order's
    std::optional<platform::sys::DateTime> DataInicio {}; // the lot's slaughter start
    double QuantidadePrevista = 0; // the order's planned heads
    double Empresa = 0;
};

class TF_GeraPesagemCarcaca : public forms::TF_Single_Form5 {
public:
    ZEPTA_UI_CLASS(TF_GeraPesagemCarcaca, forms::TF_Single_Form5)
    explicit TF_GeraPesagemCarcaca(platform::ui::Component* owner);
    ~TF_GeraPesagemCarcaca() override;

    platform::ui::TSpeedButton* SpeedButton2; // "&Desfazer"
    platform::ui::TSpeedButton* SpeedButton1; // "&Sair"
    platform::ui::TLabel* Label1;
    platform::ui::TLabel* lblOrdem;
    platform::ui::TLabel* Label2;
    platform::ui::TLabel* lblDataAbate;
    platform::ui::TLabel* Label3;
    platform::ui::TLabel* lblLote;
    platform::ui::TLabel* Label4;
    TNumEdit* NumEdit1; // heads
    platform::ui::TLabel* Label5;
    TNumEdit* NumEdit3; // species
    platform::ui::TSpeedButton* SpeedButton12;
    platform::ui::TLabel* Label9;
    platform::ui::TLabel* Label6;
    TNumEdit* NumEdit2; // average half-carcass weight
    platform::ui::TLabel* Label7;
    platform::ui::TLabel* Label8;
    platform::ui::TDateTimeEdit* WimbelDateTimeEdit1;

    // The lot the dialog works on; call before showing it.
    void Prepara(const LoteGeracao& lote);
    // A random source of the caller's (tests); otherwise each show seeds one from the clock.
    void UsaAleatorio(platform::sys::RandomSource& aleatorio) { aleatorio_ = &aleatorio; }

    void FormShow(platform::ui::Component* Sender) override;
    void B_SairClick(platform::ui::Component* Sender) override; // "&Executa"
    void SpeedButton1Click(platform::ui::Component* Sender);
    void SpeedButton2Click(platform::ui::Component* Sender);
    void SpeedButton12Click(platform::ui::Component* Sender);
    void NumEdit1Exit(platform::ui::Component* Sender);
    void NumEdit3Exit(platform::ui::Component* Sender);

    // The keys of the weighings the last run added (what an undo removes).
    const std::vector<double>& Inseridas() const { return inseridas_; }

private:
    LoteGeracao lote_;
    std::unique_ptr<platform::sys::RandomSource> proprio_;
    platform::sys::RandomSource* aleatorio_ = nullptr;
    std::vector<double> inseridas_;
    int numero_carcaca = 0;
    double classe(double pesoTotal);
    void gera(ModoGeracao modo, int cabecas, double media, int especie);
};

// The registry's sample: the dialog on the demo lot.
platform::ui::TForm* GeraPesagemDemonstracao(platform::ui::Component* owner);

} // namespace zepta::purchase_orders
