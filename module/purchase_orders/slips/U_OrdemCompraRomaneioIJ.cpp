#include "module/purchase_orders/slips/U_OrdemCompraRomaneioIJ.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesTexto.h"
#include "module/forms/U_SaidaRelatorio.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Rounding.h"
#include "platform/sys/Text.h"

#include <map>
#include <tuple>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace report = platform::report;
namespace sys = platform::sys;

namespace {

using report::TextStyle::Bold;
using report::TextStyle::Expanded;

double descontado(double peso, double percentual) { return peso - sys::roundToCents(peso * percentual / 100); }

// One summary line: the weighings of a species, weight class, typing and discount.
struct GrupoIJ {
    std::string Especie, Classificacao, Tipificacao;
    double Desconto = 0, Cabecas = 0, Bruto = 0;
    double Quebra() const { return sys::roundToCents(Bruto * Desconto / 100); }
    double Liquido() const { return Bruto - Quebra(); }
    double MediaKg() const { return Cabecas > 0 ? sys::roundToCents(Liquido() / Cabecas) : 0; }
};

std::vector<GrupoIJ> resumo(const DadosRomaneioIJ& d)
{
    std::map<std::tuple<std::string, std::string, std::string, double>, GrupoIJ> grupos;
    for (const PesagemRomaneioIJ& p : d.Pesagens) {
        GrupoIJ& g = grupos[{p.Especie, p.FaixaPeso, p.Tipificacao, p.PercentualDesconto}];
        g.Especie = p.Especie, g.Classificacao = p.FaixaPeso, g.Tipificacao = p.Tipificacao;
        g.Desconto = p.PercentualDesconto;
        g.Cabecas += 1;
        g.Bruto += p.Peso1 + p.Peso2;
    }
    std::vector<GrupoIJ> linhas;
    for (auto& [chave, g] : grupos)
        linhas.push_back(g);
    return linhas;
}

class PaginaIJ {
public:
    PaginaIJ(report::TextDocument& doc, const CabecalhoRomaneioIJ& cabecalho)
        : doc_(doc)
        , h_(cabecalho)
    {
    }
    int Linha = 1;
    void Imp(int coluna, const std::string& texto, report::TextStyles estilo = report::TextStyle::Normal)
    {
        doc_.print(Linha, coluna, texto, estilo);
    }

    // The header, on every page; it leaves the current line at 8.
    void Cabecalho()
    {
        const auto em = [this](int linha, int coluna, const std::string& texto, report::TextStyles estilo = 0) {
            doc_.print(linha, coluna, texto, estilo);
        };
        const auto c = [](const std::string& t, size_t n) { return sys::leftCharacters(t, n); };
        em(1, 2, h_.Empresa, Expanded);
        em(2, 25, "ROMANEIO DE ABATE", Expanded);
        em(3, 1, "LOTE......:");
        em(3, 13, sys::formatFloat("00000", h_.Lote));
        em(3, 20, "DATA:");
        em(3, 27, h_.DataAbate);
        em(3, 50, "IMPRESSO EM:");
        em(3, 63, h_.DataImpressa);
        em(4, 1, "PECUARISTA:");
        em(4, 13, c(h_.Pecuarista, 36));
        em(4, 50, "USUARIO....:");
        em(4, 63, h_.Usuario);
        em(5, 1, "FAZENDA...:");
        em(5, 13, c(h_.Fazenda, 36));
        em(5, 50, "CIDADE.....:");
        em(5, 63, c(h_.Cidade, 24));
        em(6, 1, "COMPRADOR.:");
        em(6, 13, c(h_.Comprador, 36));
        em(6, 50, "CONTRATO...:");
        em(6, 63, h_.Contrato);
        em(7, 1, ReplicaCaracter('-', 90));
        Linha = 8;
    }
    // From line 64 on: a new page under the repeated header, going on at line 8.
    void VerificaQuebraPagina()
    {
        if (Linha < 64)
            return;
        doc_.newPage();
        Linha = 1;
        Imp(1, "");
        Cabecalho();
    }

private:
    report::TextDocument& doc_;
    const CabecalhoRomaneioIJ& h_;
};

} // namespace

void CompoeRomaneioLayoutIJ(report::TextDocument& documento, const DadosRomaneioIJ& d, LayoutIJ layout)
{
    const bool j = layout == LayoutIJ::J;
    documento.lines = 66;
    documento.columns = 90;
    documento.linesPerInch = 6;
    documento.pitch = report::Pitch::Cpi12;
    documento.open();
    struct Fecha {
        report::TextDocument& d;
        ~Fecha() { d.close(); }
    } fecha {documento};
    PaginaIJ p(documento, d.Cabecalho);
    const std::string regra = ReplicaCaracter('-', 90);
    const auto c = [](const std::string& t, size_t n) { return sys::leftCharacters(t, n); };
    p.Cabecalho();

    // the weighings
    p.Linha = 8;
    p.Imp(1, "SEQ");
    p.Imp(5, "DESCRICAO");
    p.Imp(15, "BANDA1");
    p.Imp(22, "BANDA2");
    p.Imp(29, "PESO");
    if (j) {
        p.Imp(36, "BANDA1", Bold);
        p.Imp(43, "BANDA2", Bold);
        p.Imp(50, "PESO", Bold);
        p.Imp(57, "@/CAB");
        p.Imp(63, "DESTINO");
        p.Imp(73, "CLASSIFICACAO");
    } else {
        p.Imp(36, "@/CAB");
        p.Imp(44, "CLASSIFICACAO");
    }
    p.Linha = 9;
    p.Imp(1, regra);
    p.Linha = 10;
    for (const PesagemRomaneioIJ& w : d.Pesagens) {
        const double total = w.Peso1 + w.Peso2;
        const double totalDescontado = descontado(total, w.PercentualDesconto);
        p.Imp(1, sys::formatFloat("000", w.SequenciaAbate.value_or(0)));
        p.Imp(5, c(w.Especie, 10));
        p.Imp(15, sys::formatFloat("000.00", w.Peso1));
        p.Imp(22, sys::formatFloat("000.00", w.Peso2));
        p.Imp(29, sys::formatFloat("000.00", total));
        if (j) {
            p.Imp(36, sys::formatFloat("000.00", descontado(w.Peso1, w.PercentualDesconto)), Bold);
            p.Imp(43, sys::formatFloat("000.00", descontado(w.Peso2, w.PercentualDesconto)), Bold);
            p.Imp(50, sys::formatFloat("000.00", totalDescontado), Bold);
            p.Imp(57, sys::formatFloat("00.00", sys::roundToCents(totalDescontado / 15)));
            p.Imp(63, c(w.Tipificacao, 9));
            p.Imp(73, c(w.FaixaPeso, 17));
        } else {
            p.Imp(36, sys::formatFloat("00.00", sys::roundToCents(totalDescontado / 15)));
            p.Imp(44, c(w.FaixaPeso, 17));
        }
        ++p.Linha;
        p.VerificaQuebraPagina();
    }
    p.Imp(1, regra);
    ++p.Linha;

    // the summary
    const std::vector<GrupoIJ> grupos = resumo(d);
    p.VerificaQuebraPagina();
    ++p.Linha;
    p.Imp(36, "RESUMO DO ROMANEIO", Bold);
    ++p.Linha;
    if (j) {
        for (const auto& [coluna, titulo] : std::initializer_list<std::pair<int, const char*>> {{1, "ESPECIE"},
                                                                                                {9, "DESTINO"},
                                                                                                {19, "CLASSIFICACAO"},
                                                                                                {37, "CBCS"},
                                                                                                {42, "PESO BRUTO"},
                                                                                                {54, "QUEBRA"},
                                                                                                {62, "PESO LIQUIDO"},
                                                                                                {76, "MED. KG"},
                                                                                                {84, "MED. @"}})
            p.Imp(coluna, titulo);
    } else {
        for (const auto& [coluna, titulo] : std::initializer_list<std::pair<int, const char*>> {{1, "ESPECIE"},
                                                                                                {9, "CLASSIFICACAO"},
                                                                                                {27, "CBCS"},
                                                                                                {32, "PESO BRUTO"},
                                                                                                {46, "@"},
                                                                                                {54, "MED. KG"},
                                                                                                {62, "MED. @"}})
            p.Imp(coluna, titulo);
    }
    ++p.Linha;
    double cabecas = 0, bruto = 0, liquido = 0;
    for (const GrupoIJ& g : grupos) {
        p.VerificaQuebraPagina();
        cabecas += g.Cabecas;
        bruto += g.Bruto;
        liquido += g.Liquido();
        p.Imp(1, c(g.Especie, 8));
        if (j) {
            p.Imp(9, c(g.Tipificacao, 9));
            p.Imp(19, c(g.Classificacao, 17));
            p.Imp(37, sys::formatFloat("0000", g.Cabecas));
            p.Imp(42, sys::formatFloat("0000.00", g.Bruto));
            p.Imp(54, sys::formatFloat("000.00", g.Quebra()));
            p.Imp(62, sys::formatFloat("0000.00", g.Liquido()));
            p.Imp(76, sys::formatFloat("000.00", g.MediaKg()));
            p.Imp(84, sys::formatFloat("00.00", sys::roundToCents(g.MediaKg() / 15)));
        } else {
            p.Imp(9, c(g.Classificacao, 17));
            p.Imp(27, sys::formatFloat("0000", g.Cabecas));
            p.Imp(32, sys::formatFloat("0000.00", g.Bruto));
            p.Imp(46, sys::formatFloat("00.00", g.Bruto / 15));
            p.Imp(54, sys::formatFloat("000.00", g.MediaKg()));
            p.Imp(62, sys::formatFloat("00.00", sys::roundToCents(g.MediaKg() / 15)));
        }
        ++p.Linha;
    }
    p.Imp(1, regra);
    ++p.Linha;
    p.VerificaQuebraPagina();
    const double mediaTotal = cabecas > 0 ? sys::roundToCents(liquido / cabecas) : 0;
    if (j) {
        p.Imp(19, "TOTAL:", Bold);
        p.Imp(37, sys::formatFloat("0000", cabecas));
        p.Imp(42, sys::formatFloat("0000.00", bruto));
        p.Imp(54, sys::formatFloat("000.00", bruto - liquido));
        p.Imp(62, sys::formatFloat("0000.00", liquido));
        p.Imp(76, sys::formatFloat("000.00", mediaTotal));
    } else {
        p.Imp(9, "TOTAL:", Bold);
        p.Imp(27, sys::formatFloat("0000", cabecas));
        p.Imp(32, sys::formatFloat("0000.00", bruto));
        p.Imp(46, sys::formatFloat("00.00", bruto / 15));
        p.Imp(54, sys::formatFloat("000.00", mediaTotal));
        p.Imp(62, sys::formatFloat("00.00", mediaTotal / 15));
    }
}

DadosRomaneioIJ LeRomaneioLayoutIJ(double idLoteAbate, LayoutIJ layout)
{
    DadosRomaneioIJ d;
    {
        db::Query q;
        PreparaConsulta(
            q,
            "select /*PRG# 3362*/ f.razao_social razao_empresa, l.numero_lote lote,"
            "       to_char(trunc(sysdate), 'DD/MM/YYYY') data_impressa,"
            "       to_char(o.data_abate, 'DD/MM/YYYY') data_abate, pe.nome pecuarista,"
            "       trim(user) usuario, a.nome assessor, p.descricao fazenda, ci.descricao cidade,"
            "       o.id_ordem_compra_gado contrato,"
            "       nvl(zepta_pec.pkg_lote_abate.nome_pecuarista_lote(l.id_lote_abate), pe.nome) pecuarista_lote,"
            "       nvl(zepta_pec.pkg_lote_abate.propriedade_rural_lote(l.id_lote_abate), p.descricao)"
            "         fazenda_lote"
            "  from zepta_pec.ordem_compra_gado o, zepta_pec.lote_abate l, zepta_fis.empresa f,"
            "       zepta_pec.propriedade_rural p, zepta_ven.entidade a, zepta_ven.entidade pe,"
            "       zepta_fin.cep cp, zepta_fin.cidade ci"
            " where o.id_ordem_compra_gado = l.id_ordem_compra_gado"
            "   and f.codigo_empresa = o.codigo_empresa"
            "   and p.id_propriedade_rural = o.id_propriedade_rural"
            "   and a.id_entidade(+) = o.id_entidade_acessor"
            "   and pe.id_entidade(+) = o.id_entidade_proprietario"
            "   and cp.cep(+) = p.cep"
            "   and ci.codigo(+) = cp.codigo_cidade"
            "   and l.id_lote_abate = :ID_LOTE_ABATE");
        q.ParamByName("ID_LOTE_ABATE").SetAsFloat(idLoteAbate);
        q.Open();
        const auto t = [&q](const char* campo) { return q.FieldByName(campo).AsString(); };
        CabecalhoRomaneioIJ& h = d.Cabecalho;
        h.Empresa = t("RAZAO_EMPRESA");
        h.Lote = q.FieldByName("LOTE").AsFloat();
        h.DataImpressa = t("DATA_IMPRESSA");
        h.DataAbate = t("DATA_ABATE");
        h.Usuario = t("USUARIO");
        h.Comprador = t("ASSESSOR");
        h.Contrato = t("CONTRATO");
        h.Cidade = t("CIDADE");
        // layout I names the lot's own seller and property
        h.Pecuarista = t(layout == LayoutIJ::I ? "PECUARISTA_LOTE" : "PECUARISTA");
        h.Fazenda = t(layout == LayoutIJ::I ? "FAZENDA_LOTE" : "FAZENDA");
    }
    db::Query q;
    PreparaConsulta(q,
                    "select /*PRG# 3362*/ r.sequencia_abate, e.descricao especie, c.peso1, nvl(c.peso2, 0) peso2,"
                    "       nvl(c.percentual_desconto_peso, 0) desconto, t.descricao classificacao,"
                    "       cl.descricao faixa_peso"
                    "  from zepta_pec.carcaca_pesagem c, zepta_pec.especie_gado e, zepta_pec.classificacao_pesagem cl,"
                    "       zepta_pec.qualidade_carcaca qc, zepta_pec.tipificacao_gado t, zepta_pec.registro_abate r"
                    " where c.id_lote_abate = :ID_LOTE_ABATE"
                    "   and e.id_especie_gado = c.id_especie_gado"
                    "   and cl.id_classificacao_pesagem = c.id_classificacao_pesagem"
                    "   and qc.id_qualidade_carcaca = c.id_qualidade_carcaca"
                    "   and t.id_tipificacao_gado = c.id_tipificacao_gado"
                    "   and r.id_carcaca_pesagem(+) = c.id_carcaca_pesagem"
                    " order by r.sequencia_abate, c.id_carcaca_pesagem");
    q.ParamByName("ID_LOTE_ABATE").SetAsFloat(idLoteAbate);
    q.Open();
    for (; !q.Eof(); q.Next()) {
        PesagemRomaneioIJ w;
        if (!q.FieldByName("SEQUENCIA_ABATE").IsNull())
            w.SequenciaAbate = q.FieldByName("SEQUENCIA_ABATE").AsFloat();
        w.Especie = q.FieldByName("ESPECIE").AsString();
        w.Peso1 = q.FieldByName("PESO1").AsFloat();
        w.Peso2 = q.FieldByName("PESO2").AsFloat();
        w.PercentualDesconto = q.FieldByName("DESCONTO").AsFloat();
        w.Tipificacao = q.FieldByName("CLASSIFICACAO").AsString();
        w.FaixaPeso = q.FieldByName("FAIXA_PESO").AsString();
        d.Pesagens.push_back(w);
    }
    return d;
}

namespace {

void imprimeOuGrava(report::TextDocument& documento, bool imprime, const std::string& arquivo, double idLoteAbate,
                    LayoutIJ layout)
{
    const DadosRomaneioIJ dados = LeRomaneioLayoutIJ(idLoteAbate, layout);
    CompoeRomaneioLayoutIJ(documento, dados, layout);
    if (imprime)
        zepta::forms::ImprimeTexto(documento);
    else
        documento.writeTextFile(arquivo);
}

} // namespace

void ImprimeRomaneioLayoutI(report::TextDocument& documento, bool imprime, const std::string& arquivo,
                            double idLoteAbate)
{
    imprimeOuGrava(documento, imprime, arquivo, idLoteAbate, LayoutIJ::I);
}

void ImprimeRomaneioLayoutJ(report::TextDocument& documento, bool imprime, const std::string& arquivo,
                            double idLoteAbate)
{
    imprimeOuGrava(documento, imprime, arquivo, idLoteAbate, LayoutIJ::J);
}

} // namespace zepta::purchase_orders
