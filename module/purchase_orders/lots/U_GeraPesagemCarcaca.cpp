#include "module/purchase_orders/lots/U_GeraPesagemCarcaca.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_FuncoesSQL.h"
#include "module/common/U_HabilitaControles.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Rounding.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <cmath>

namespace zepta::purchase_orders {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

constexpr ui::MsgDlgType kErro = ui::MsgDlgType::Error;
const char* const kConcluido = "Processamento Concluído com Sucesso! ";

int inteiro(double v) { return int(std::trunc(v)); }

} // namespace

// ---- the rules ----

PesoCabeca PesosDaCabeca(double media, sys::RandomSource& aleatorio)
{
    const double percentual = media * 20 / 100;
    const double minimo = media - percentual, maximo = media + percentual;
    const double primeira = aleatorio.below(inteiro(maximo * 3)) / 10.0 + minimo;
    const double segunda = aleatorio.below(inteiro(primeira)) / 100.0 + primeira;
    return {sys::roundUpToHalf(primeira), sys::roundUpToHalf(segunda)};
}

std::optional<Recusa> RecusaParametrosGeracao(const EntradaGeracao& e)
{
    if (e.Cabecas == 0 || e.Media == 0 || e.Especie == 0)
        return Recusa {kParametrosGeracao, kErro, false, ""};
    // a run divides the heads and multiplies the average: each named when below zero
    if (e.Cabecas < 0)
        return Recusa {MensagemValorNaoPositivo(sys::formatFloat("0", e.Cabecas), "Quantidade Cabeças"), kErro, false,
                       "NumEdit1"};
    if (e.Media < 0)
        return Recusa {MensagemValorNaoPositivo(sys::formatFloat("0.00", e.Media), "Média"), kErro, false, "NumEdit2"};
    // the lot's start is taken from the dialog when the lot has none
    if (e.LoteSemInicio && !e.DataInformada)
        return Recusa {kDataAbateGeracao, kErro, false, "WimbelDateTimeEdit1"};
    return std::nullopt;
}

std::optional<Recusa> RecusaLimiteGeracao(const LimiteGeracao& l)
{
    const int depois = l.Modo == ModoGeracao::Acrescenta ? l.Cabecas + l.Existentes : l.Cabecas;
    if (depois > l.Prevista)
        return Recusa {kUltrapassaLote, kErro, false, "NumEdit1"};
    return std::nullopt;
}

int NumeroAntesDaGeracao(ModoGeracao modo, const NumeracaoAnterior& n)
{
    switch (modo) {
    case ModoGeracao::Nova:
        return 0;
    case ModoGeracao::Acrescenta:
        return std::max(n.MaiorCarcaca1, n.MaiorCarcaca2);
    case ModoGeracao::Substitui:
        return std::max(n.PrimeiraCarcaca1, n.PrimeiraCarcaca2) - 2;
    }
    return 0;
}

std::vector<QualidadeCarcaca> QualidadesDaGeracao(std::vector<CarcacaGerada> geradas, int cabecas,
                                                  const std::vector<int>& outrasQualidades)
{
    std::vector<QualidadeCarcaca> r;
    if (outrasQualidades.empty())
        return r;
    const int k = cabecas * 30 / 100;
    std::stable_sort(geradas.begin(), geradas.end(),
                     [](const CarcacaGerada& a, const CarcacaGerada& b) { return a.Peso2 < b.Peso2; });
    for (int i = 0; i < k && i < int(geradas.size()); ++i)
        r.push_back({geradas[i].Id, outrasQualidades[std::min<size_t>(i, outrasQualidades.size() - 1)]});
    return r;
}

// ---- the dialog ----

std::optional<sys::DateTime> DataOuNada(const db::Field& campo)
{
    if (campo.IsNull())
        return std::nullopt;
    return campo.AsDateTime();
}

TF_GeraPesagemCarcaca::TF_GeraPesagemCarcaca(ui::Component* owner)
    : forms::TF_Single_Form5(owner)
{
    SetName("F_GeraPesagemCarcaca");
    SetCaption("Gera Pesagem das Carcaças");
    SetBorderStyle(ui::BorderStyle::Dialog);
    const auto numero = [](int decimais) {
        return [decimais](TNumEdit& e) {
            e.SetDecimals(decimais);
            e.SetShowSeparator(false);
            e.SetTabStop(true);
        };
    };
    const auto valor = [](ui::TLabel& l) {
        l.Font().SetStyle(ui::fsBold);
        l.Font().SetColor(ui::clNavy);
    };
    // a value in the editors' column, from its left edge
    const auto campo = [valor](ui::TLabel& l) {
        valor(l);
        l.SetAutoSize(false);
    };
    using namespace ui::table;
    using F = TF_GeraPesagemCarcaca;
    Build(*this,
          {
              {Existing(), "B_Sair", "", "&Executa", "Gerar as pesagens do lote", {}, On(&F::B_SairClick)},
              {New(SpeedButton2, forms::BotaoDeBarra),
               "SpeedButton2",
               "ToolBar1",
               "&Desfazer",
               "Desfazer as pesagens geradas",
               {},
               On(&F::SpeedButton2Click)},
              {New(SpeedButton1, forms::BotaoDeBarra),
               "SpeedButton1",
               "ToolBar1",
               "&Sair",
               "Fechar a tela",
               {},
               On(&F::SpeedButton1Click)},
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {Group(), "grpGeracao", "", "", "", Line()},
              {New(Label1), "Label1", "grpGeracao", "Ordem de Compra", "", ui::table::Caption()},
              {New(lblOrdem, campo), "lblOrdem", "grpGeracao", "", "", Editor(12)},
              {New(Label2), "Label2", "grpGeracao", "Data Abate", "", ui::table::Caption()},
              {New(lblDataAbate, campo), "lblDataAbate", "grpGeracao", "", "", Editor(12)},
              {New(Label3), "Label3", "grpGeracao", "Lote", "", ui::table::Caption()},
              {New(lblLote, campo), "lblLote", "grpGeracao", "", "", Editor(12)},
              {New(Label4), "Label4", "grpGeracao", "Quantidade Cabeças", "", ui::table::Caption()},
              {New(NumEdit1, numero(0)), "NumEdit1", "grpGeracao", "", "", Editor(8), Exit(&F::NumEdit1Exit)},
              {New(Label5), "Label5", "grpGeracao", "Espécie", "", ui::table::Caption()},
              {Group(), "grpEspecie", "grpGeracao", "", "", Editor()},
              {New(NumEdit3, numero(0)), "NumEdit3", "grpEspecie", "", "", Beside(8), Exit(&F::NumEdit3Exit)},
              {New(SpeedButton12, forms::BotaoLupa), "SpeedButton12", "grpEspecie", "...", "Pesquisa Espécie Gado",
               Beside(), On(&F::SpeedButton12Click)},
              {New(Label9, valor), "Label9", "grpEspecie", "", "", Beside(24)},
              {New(Label6), "Label6", "grpGeracao", "Média", "", ui::table::Caption()},
              {Group(), "grpMedia", "grpGeracao", "", "", Editor()},
              {New(NumEdit2, numero(2)), "NumEdit2", "grpMedia", "", "", Beside(10)},
              {New(Label7), "Label7", "grpMedia", "Kg", "", Beside(24)},
              {New(Label8), "Label8", "grpGeracao", "Data Abate", "", ui::table::Caption()},
              {New(WimbelDateTimeEdit1), "WimbelDateTimeEdit1", "grpGeracao", "", "", Editor(18)},
          },
          Flush());
    // Escape (the base's Sair1) closes rather than running the generation the first button now does.
    Build(*this, {Bind("NumEdit3", KeyClicks(ui::VK_F3, "SpeedButton12")), Bind("Sair1", On(&F::SpeedButton1Click))});
    B_Sair->SetCaption("&Executa");
}

TF_GeraPesagemCarcaca::~TF_GeraPesagemCarcaca() = default;

void TF_GeraPesagemCarcaca::Prepara(const LoteGeracao& lote)
{
    lote_ = lote;
    lblOrdem->SetCaption(sys::formatFloat("0", lote.NumeroOrdem));
    lblDataAbate->SetCaption(lote.DataAbate ? sys::formatDateTime("dd/mm/yyyy", *lote.DataAbate) : "");
    lblLote->SetCaption(sys::formatFloat("0", lote.IdLote));
    NumEdit1->SetValue(lote.QuantidadePrevista);
}

void TF_GeraPesagemCarcaca::FormShow(ui::Component* Sender)
{
    forms::TF_Single_Form5::FormShow(Sender);
    OrganizaBarraFerramentas(ToolBar1);
    NumEdit1->SetValue(lote_.QuantidadePrevista);
    if (!aleatorio_ || aleatorio_ == proprio_.get()) {
        proprio_ = std::make_unique<sys::StandardRandom>();
        aleatorio_ = proprio_.get();
    }
}

void TF_GeraPesagemCarcaca::NumEdit1Exit(ui::Component*)
{
    // The warning keeps the focus on the count (the exit is aborted; nothing else is stopped).
    if (NumEdit1->Value() > lote_.QuantidadePrevista)
        Recusar(*RecusaLimiteGeracao({.Cabecas = inteiro(NumEdit1->Value()), .Prevista = lote_.QuantidadePrevista}),
                this);
}

void TF_GeraPesagemCarcaca::NumEdit3Exit(ui::Component*)
{
    if (NumEdit3->Value() == 0) {
        Label9->SetCaption("");
        return;
    }
    const db::Variant d =
        BuscaCampo("ZEPTA_PEC.ESPECIE_GADO", "DESCRICAO", "ID_ESPECIE_GADO", db::Variant(NumEdit3->Value()));
    Label9->SetCaption(d.isNull() ? "" : d.asText());
}

void TF_GeraPesagemCarcaca::SpeedButton12Click(ui::Component*)
{
    if (NumEdit3->CanFocus())
        NumEdit3->SetFocus();
    const db::Variant codigo = forms::PesquisaGlobal("SELECT ID_ESPECIE_GADO \"Código\", DESCRICAO \"Descrição\","
                                                     " SEXO \"Sexo\" FROM ZEPTA_PEC.ESPECIE_GADO",
                                                     {}, 1, 2, 2, forms::pgSingle);
    if (codigo.isNull())
        return;
    NumEdit3->SetValue(codigo.asNumber());
    NumEdit3Exit(NumEdit3);
}

void TF_GeraPesagemCarcaca::SpeedButton1Click(ui::Component*) { Close(); }

double TF_GeraPesagemCarcaca::classe(double pesoTotal)
{
    Consulta c("SELECT MIN(ID_CLASSIFICACAO_PESAGEM) ID FROM ZEPTA_PEC.CLASSIFICACAO_PESAGEM"
               " WHERE ID_ESPECIE_GADO = :ESPECIE AND NVL(ATIVO, 1) = 1 AND CODIGO_EMPRESA = :EMPRESA"
               " AND :PESO BETWEEN PESO_INICIAL AND PESO_FINAL");
    db::Query& q = c.num("ESPECIE", NumEdit3->Value()).num("EMPRESA", lote_.Empresa).num("PESO", pesoTotal).abre();
    if (q.FieldByName("ID").IsNull())
        // a weighing without a class could never be reclassified: the run stops and is undone
        Recusar(Recusa {"Atenção! Classificação Pesagem não localizada! Espécie: " + Label9->Caption() + " Peso: " +
                            sys::formatFloat("0.00", pesoTotal) + " Empresa: " + sys::formatFloat("0", lote_.Empresa),
                        kErro, false, ""});
    return q.FieldByName("ID").AsFloat();
}

void TF_GeraPesagemCarcaca::gera(ModoGeracao modo, int cabecas, double media, int especie)
{
    // the lot's weighings in id order: the ones a replacement rewrites
    std::vector<double> existentes;
    if (modo == ModoGeracao::Substitui) {
        Consulta c("SELECT ID_CARCACA_PESAGEM FROM ZEPTA_PEC.CARCACA_PESAGEM WHERE ID_LOTE_ABATE = :LOTE"
                   " ORDER BY ID_CARCACA_PESAGEM");
        db::Query& q = c.num("LOTE", lote_.IdLote).abre();
        for (; !q.Eof(); q.Next())
            existentes.push_back(q.FieldByName("ID_CARCACA_PESAGEM").AsFloat());
    }
    db::Query insere, reescreve;
    PreparaConsulta(insere,
                    "INSERT INTO ZEPTA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_CLASSIFICACAO_PESAGEM, CARCACA1,"
                    " CARCACA2, PESO1, PESO2, ID_QUALIDADE_CARCACA, ID_TIPIFICACAO_GADO, ID_LOTE_ABATE,"
                    " ID_ESPECIE_GADO, ORIGEM, MODIFICADO) VALUES (:ID, :CLASSE, :C1, :C2, :P1, :P2, :QUALIDADE,"
                    " :TIPIFICACAO, :LOTE, :ESPECIE, 'M', 0)");
    PreparaConsulta(reescreve,
                    "UPDATE ZEPTA_PEC.CARCACA_PESAGEM SET ID_CLASSIFICACAO_PESAGEM = :CLASSE, CARCACA1 = :C1,"
                    " CARCACA2 = :C2, PESO1 = :P1, PESO2 = :P2, ID_QUALIDADE_CARCACA = :QUALIDADE,"
                    " ID_TIPIFICACAO_GADO = :TIPIFICACAO, ID_ESPECIE_GADO = :ESPECIE, MODIFICADO = 0"
                    " WHERE ID_CARCACA_PESAGEM = :ID AND ID_LOTE_ABATE = :LOTE");
    std::vector<CarcacaGerada> geradas;
    std::vector<double> inseridas;
    for (int i = 0; i < cabecas; ++i) {
        const PesoCabeca p = cabecas == 1 && modo != ModoGeracao::Substitui ? PesoCabeca {media, media}
                                                                            : PesosDaCabeca(media, *aleatorio_);
        const bool rescreve = i < int(existentes.size());
        db::Query& q = rescreve ? reescreve : insere;
        const double id = rescreve ? existentes[size_t(i)] : ProximoSequencial("ZEPTA_PEC.SQ_CARCACA_PESAGEM");
        q.ParamByName("ID").SetAsFloat(id);
        q.ParamByName("CLASSE").SetAsFloat(classe(p.Peso1 + p.Peso2));
        q.ParamByName("C1").SetAsInteger(++numero_carcaca);
        q.ParamByName("C2").SetAsInteger(++numero_carcaca);
        q.ParamByName("P1").SetAsFloat(p.Peso1);
        q.ParamByName("P2").SetAsFloat(p.Peso2);
        q.ParamByName("QUALIDADE").SetAsInteger(kQualidadeGerada);
        q.ParamByName("TIPIFICACAO").SetAsInteger(kTipificacaoGerada);
        q.ParamByName("LOTE").SetAsFloat(lote_.IdLote);
        q.ParamByName("ESPECIE").SetAsInteger(especie);
        q.ExecSQL();
        geradas.push_back({id, p.Peso2});
        if (!rescreve)
            inseridas.push_back(id);
    }
    // the other qualities for the lightest of the run's weighings (never for scale weighings)
    std::vector<int> outras;
    {
        Consulta c("SELECT ID_QUALIDADE_CARCACA FROM ZEPTA_PEC.QUALIDADE_CARCACA WHERE ID_QUALIDADE_CARCACA <> :Q"
                   " ORDER BY ID_QUALIDADE_CARCACA");
        db::Query& q = c.num("Q", kQualidadeGerada).abre();
        for (; !q.Eof(); q.Next())
            outras.push_back(int(q.FieldByName("ID_QUALIDADE_CARCACA").AsInteger()));
    }
    db::Query qualidade;
    PreparaConsulta(qualidade,
                    "UPDATE ZEPTA_PEC.CARCACA_PESAGEM SET ID_QUALIDADE_CARCACA = :QUALIDADE,"
                    " ID_TIPIFICACAO_GADO = :TIPIFICACAO WHERE ID_CARCACA_PESAGEM = :ID");
    for (const QualidadeCarcaca& q : QualidadesDaGeracao(geradas, cabecas, outras)) {
        qualidade.ParamByName("QUALIDADE").SetAsInteger(q.Qualidade);
        qualidade.ParamByName("TIPIFICACAO").SetAsInteger(kTipificacaoGerada);
        qualidade.ParamByName("ID").SetAsFloat(q.Id);
        qualidade.ExecSQL();
    }
    inseridas_ = std::move(inseridas);
}

void TF_GeraPesagemCarcaca::B_SairClick(ui::Component*)
{
    const bool semInicio = !lote_.DataInicio;
    RecusaSe(RecusaParametrosGeracao({.Cabecas = NumEdit1->Value(),
                                      .Media = NumEdit2->Value(),
                                      .Especie = NumEdit3->Value(),
                                      .LoteSemInicio = semInicio,
                                      .DataInformada = WimbelDateTimeEdit1->Value().has_value()}),
             this);
    const int cabecas = inteiro(NumEdit1->Value());
    const double media = NumEdit2->Value();
    const int especie = inteiro(NumEdit3->Value());

    Consulta c("SELECT COUNT(1) N, MIN(ID_CARCACA_PESAGEM) PRIMEIRA, NVL(MAX(CARCACA1), 0) C1,"
               " NVL(MAX(CARCACA2), 0) C2 FROM ZEPTA_PEC.CARCACA_PESAGEM WHERE ID_LOTE_ABATE = :LOTE");
    db::Query& lidas = c.num("LOTE", lote_.IdLote).abre();
    const int existentes = int(lidas.FieldByName("N").AsInteger());
    NumeracaoAnterior n {.MaiorCarcaca1 = int(lidas.FieldByName("C1").AsInteger()),
                         .MaiorCarcaca2 = int(lidas.FieldByName("C2").AsInteger())};
    if (existentes > 0) {
        Consulta p("SELECT NVL(CARCACA1, 0) C1, NVL(CARCACA2, 0) C2 FROM ZEPTA_PEC.CARCACA_PESAGEM"
                   " WHERE ID_CARCACA_PESAGEM = :ID");
        db::Query& primeira = p.valor("ID", lidas.FieldByName("PRIMEIRA").Value()).abre();
        n.PrimeiraCarcaca1 = int(primeira.FieldByName("C1").AsInteger());
        n.PrimeiraCarcaca2 = int(primeira.FieldByName("C2").AsInteger());
    }

    // The undo is offered at the end of every run, whatever its answers, also one the lot's
    // head count ends.
    if (ui::MessageDlg("Deseja Gerar Pesagens para o Lote selecionado?", ui::MsgDlgType::Confirmation, ui::mbYesNo) !=
        ui::mrYes) {
        SpeedButton2->SetEnabled(true);
        return;
    }
    ModoGeracao modo = ModoGeracao::Nova;
    if (existentes > 0)
        modo = ui::MessageDlg("Já existem Pesagens para o Lote selecionado, deseja substituí-las?",
                              ui::MsgDlgType::Confirmation, ui::mbYesNo) == ui::mrYes
            ? ModoGeracao::Substitui
            : ModoGeracao::Acrescenta;
    if (const std::optional<Recusa> limite = RecusaLimiteGeracao(
            {.Modo = modo, .Cabecas = cabecas, .Existentes = existentes, .Prevista = lote_.QuantidadePrevista})) {
        SpeedButton2->SetEnabled(true);
        RecusaSe(limite, this);
    }

    const int numeroAntes = numero_carcaca = NumeroAntesDaGeracao(modo, n);
    try {
        db::OwnTransaction transacao(BaseDados());
        if (semInicio) {
            db::Query inicio;
            PreparaConsulta(inicio,
                            "UPDATE ZEPTA_PEC.LOTE_ABATE SET DATA_INICIO = :DATA WHERE ID_LOTE_ABATE = :LOTE"
                            " AND DATA_INICIO IS NULL");
            inicio.ParamByName("DATA").SetAsDateTime(*WimbelDateTimeEdit1->Value());
            inicio.ParamByName("LOTE").SetAsFloat(lote_.IdLote);
            inicio.ExecSQL();
        }
        gera(modo, cabecas, media, especie);
        std::string log = std::string(modo == ModoGeracao::Substitui ? "Substituídas" : "Geradas") + " pesagens de " +
            std::to_string(cabecas) + " cabeças (espécie " + std::to_string(especie) + ", média " +
            sys::formatFloat("0.00", media) + " kg) do lote " + sys::formatFloat("0", lote_.IdLote);
        RegistraLogAuditoria(log, "Gera Pesagem das Carcaças", Name());
        transacao.commit();
    } catch (...) {
        numero_carcaca = numeroAntes;
        inseridas_.clear();
        throw;
    }
    if (semInicio)
        lote_.DataInicio = WimbelDateTimeEdit1->Value();
    SpeedButton2->SetEnabled(true);
    ui::MessageDlg(kConcluido, ui::MsgDlgType::Information, ui::mbOK);
}

void TF_GeraPesagemCarcaca::SpeedButton2Click(ui::Component*)
{
    // Only what a run of this dialog added can be undone: with none, it says so and asks nothing.
    if (inseridas_.empty()) {
        ui::MessageDlg("Nenhuma pesagem foi gerada nesta tela: não há o que desfazer.", ui::MsgDlgType::Information,
                       ui::mbOK);
        SpeedButton2->SetEnabled(false);
        return;
    }
    if (ui::MessageDlg("Deseja Desfazer o Processo? ", ui::MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    {
        // only what the last run added, and only generated rows
        db::OwnTransaction transacao(BaseDados());
        db::Query apaga;
        PreparaConsulta(apaga,
                        "DELETE FROM ZEPTA_PEC.CARCACA_PESAGEM WHERE ID_CARCACA_PESAGEM = :ID AND ORIGEM = 'M'"
                        " AND ID_LOTE_ABATE = :LOTE");
        for (double id : inseridas_) {
            apaga.ParamByName("ID").SetAsFloat(id);
            apaga.ParamByName("LOTE").SetAsFloat(lote_.IdLote);
            apaga.ExecSQL();
        }
        std::string log = "Desfeitas " + std::to_string(inseridas_.size()) + " pesagens geradas do lote " +
            sys::formatFloat("0", lote_.IdLote);
        RegistraLogAuditoria(log, "Desfaz Pesagem das Carcaças", Name());
        transacao.commit();
    }
    inseridas_.clear();
    ui::MessageDlg(kConcluido, ui::MsgDlgType::Information, ui::mbOK);
    SpeedButton2->SetEnabled(false);
}

ui::TForm* GeraPesagemDemonstracao(ui::Component* owner)
{
    auto* f = ui::TForm::Create<TF_GeraPesagemCarcaca>(owner);
    Consulta c("SELECT L.ID_LOTE_ABATE, L.ID_ORDEM_COMPRA_GADO, L.CODIGO_EMPRESA, O.DATA_ABATE, L.DATA_INICIO,"
               " (SELECT NVL(SUM(I.QUANTIDADE), 0) FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO I"
               "   WHERE I.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO) PREVISTA"
               " FROM ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
               " WHERE O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO ORDER BY L.ID_LOTE_ABATE");
    db::Query& q = c.abre();
    if (!q.IsEmpty()) {
        f->Prepara({.IdLote = q.FieldByName("ID_LOTE_ABATE").AsFloat(),
                    .NumeroOrdem = q.FieldByName("ID_ORDEM_COMPRA_GADO").AsFloat(),
                    .DataAbate = DataOuNada(q.FieldByName("DATA_ABATE")),
                    .DataInicio = DataOuNada(q.FieldByName("DATA_INICIO")),
                    .QuantidadePrevista = q.FieldByName("PREVISTA").AsFloat(),
                    .Empresa = q.FieldByName("CODIGO_EMPRESA").AsFloat()});
    }
    return f;
}

} // namespace zepta::purchase_orders
