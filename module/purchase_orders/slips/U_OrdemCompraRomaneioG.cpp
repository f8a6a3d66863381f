#include "module/purchase_orders/slips/U_OrdemCompraRomaneioG.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesTexto.h"
#include "module/forms/U_SaidaRelatorio.h"
#include "module/purchase_orders/slips/U_OrdemCompraRomaneio.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Rounding.h"
#include "platform/sys/Text.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace report = platform::report;
namespace sys = platform::sys;

namespace {

using report::TextStyle::Condensed17;
using report::TextStyle::Expanded;

// A left row is 46 characters wide; the right column starts one blank after it.
constexpr int kColunaDireitaG = 47;
// Rows of a page: 56 per column on lines 9 to 64.
constexpr int kLinhasPaginaG = 112;

double r1(double v) { return sys::roundHalfAwayFromZero(v, 1); }

bool comDesconto(const PesagemRomaneioG& p) { return p.Condenacao == 1 && p.Desconto > 0; }
bool ordinaria(const PesagemRomaneioG& p) { return p.Condenacao == 0 || p.Desconto == 0; }

// The weight class of a NORMAL carcass, the quality of any other.
std::string palavraClasse(const PesagemRomaneioG& p) { return p.Qualidade == "NORMAL" ? p.Classificacao : p.Qualidade; }

std::string especieClasse(const PesagemRomaneioG& p)
{
    return sys::leftCharacters(p.Especie, 18) + " " + palavraClasse(p);
}

} // namespace

int OrdenacaoRomaneioG(const PesagemRomaneioG& p)
{
    if (ordinaria(p)) {
        if (p.Qualidade == "NORMAL")
            return 0;
        if (p.Qualidade == "REGULAR")
            return 1;
        if (p.Qualidade == "FRACO")
            return 2;
    }
    if (comDesconto(p)) {
        if (p.Tipificacao == "TF")
            return 3;
        if (p.Tipificacao == "CONSERVA")
            return 4;
    }
    return 5;
}

std::vector<LinhaListaG> ListaRomaneioG(const std::vector<PesagemRomaneioG>& pesagens)
{
    std::vector<LinhaListaG> lista;
    for (const PesagemRomaneioG& p : pesagens) {
        std::string produto = especieClasse(p) + " ";
        if (p.Condenacao == 1 && p.Desconto != 0)
            produto += p.Tipificacao;
        produto = sys::leftCharacters(produto, 20);
        produto += std::string(20 - sys::characterCount(produto), ' ');
        lista.push_back({0, produto, p.Peso1, p.Peso2, p.Total(), OrdenacaoRomaneioG(p)});
    }
    std::stable_sort(lista.begin(), lista.end(), [](const LinhaListaG& a, const LinhaListaG& b) {
        return std::tie(a.Ordenacao, a.Produto, b.Total) < std::tie(b.Ordenacao, b.Produto, a.Total);
    });
    int n = 0;
    for (LinhaListaG& l : lista)
        l.Numero = ++n;
    return lista;
}

std::vector<LinhaResumoG> ResumoRomaneioG(const std::vector<PesagemRomaneioG>& pesagens)
{
    // grouped by species and class, condemned, key and typing; ordered by condemned, key, species
    using Chave = std::tuple<bool, int, std::string, std::string>;
    std::map<Chave, LinhaResumoG> grupos;
    for (const PesagemRomaneioG& p : pesagens) {
        const bool condenado = comDesconto(p);
        if (!condenado && !ordinaria(p))
            continue;
        const std::string especie = condenado ? especieClasse(p) + "-" + p.Tipificacao : especieClasse(p);
        const std::string tipificacao = condenado ? p.Tipificacao : " ";
        const int ordenacao = OrdenacaoRomaneioG(p);
        LinhaResumoG& g = grupos[{condenado, ordenacao, especie, tipificacao}];
        g.Especie = especie, g.Tipificacao = tipificacao, g.Condenado = condenado, g.Ordenacao = ordenacao;
        g.Peso += p.Total();
        g.Quantidade += 1;
        g.Graxaria += condenado ? p.Graxaria : 0;
    }
    std::vector<LinhaResumoG> linhas;
    double pesoTotal = 0, quantidadeTotal = 0;
    std::map<bool, LinhaResumoG> grupo; // per condemned: rows, weight and count
    for (auto& [chave, g] : grupos) {
        g.Peso = r1(g.Peso);
        g.Media = r1(g.Peso / g.Quantidade);
        pesoTotal += g.Peso;
        quantidadeTotal += g.Quantidade;
        LinhaResumoG& t = grupo[g.Condenado];
        t.TotalLinha += 1;
        t.PesoGrupo += g.Peso;
        t.QuantidadeGrupo += g.Quantidade;
        linhas.push_back(g);
    }
    for (LinhaResumoG& l : linhas) {
        const LinhaResumoG& t = grupo[l.Condenado];
        l.TotalLinha = t.TotalLinha;
        l.PesoGrupo = r1(t.PesoGrupo);
        l.QuantidadeGrupo = t.QuantidadeGrupo;
        l.MediaGrupo = r1(t.PesoGrupo / t.QuantidadeGrupo);
        l.PesoTotal = r1(pesoTotal);
        l.QuantidadeTotal = quantidadeTotal;
        l.MediaTotal = r1(pesoTotal / quantidadeTotal);
    }
    return linhas;
}

int IndiceColunaDireitaG(int n)
{
    if (n <= 0)
        return 0;
    const int paginas = (n + kLinhasPaginaG - 1) / kLinhasPaginaG;
    const int r = n - kLinhasPaginaG * (paginas - 1);
    return n - r / 2;
}

namespace {

class PaginaG {
public:
    PaginaG(report::TextDocument& doc, const CabecalhoRomaneioG& cabecalho)
        : doc_(doc)
        , h_(cabecalho)
    {
    }
    int Linha = 1;
    int Deslocamento = 0;
    int LinhasColuna = 1;
    bool ColunaDireita = false;

    void Imp(int coluna, const std::string& texto, report::TextStyles estilo = report::TextStyle::Normal)
    {
        doc_.print(Linha, coluna, texto, estilo);
    }

    // The header, on every page; it leaves the current line at 6.
    void Cabecalho()
    {
        Linha = 1;
        Imp(20, "RELATORIO DE PESAGENS", Expanded);
        Linha = 3;
        Imp(1, "DATA......:");
        Imp(14, h_.DataAbate);
        Imp(60, "LOTE...:");
        Imp(70, sys::formatFloat("0000", h_.Lote));
        Linha = 4;
        Imp(1, "FORNECEDOR:");
        Imp(14, h_.Assessor);
        Imp(60, "INICIO.:");
        Imp(70, h_.HoraInicio); // blank for a lot not yet started
        Linha = 5;
        Imp(1, "PECUARISTA:");
        Imp(14, h_.Pecuarista);
        if (!h_.HoraFim.empty()) {
            Imp(60, "TERMINO:");
            Imp(70, h_.HoraFim);
        }
        Linha = 6;
    }
    // From line 64 on: a new page under the repeated header, the list back in its left column.
    void VerificaQuebraPagina()
    {
        if (Linha < 64)
            return;
        doc_.newPage();
        Linha = 1;
        LinhasColuna = 1;
        Deslocamento = 0;
        ColunaDireita = false;
        Imp(1, "");
        Cabecalho();
    }

private:
    report::TextDocument& doc_;
    const CabecalhoRomaneioG& h_;
};

} // namespace

void CompoeRomaneioLayoutG(report::TextDocument& documento, const DadosRomaneioG& dados, bool arquivo)
{
    ComPaginaRomaneio(documento, 80, [&](PaginaRomaneio&) {
        PaginaG p(documento, dados.Cabecalho);
        p.Cabecalho();

        // the carcass list in two columns
        const std::vector<LinhaListaG> lista = ListaRomaneioG(dados.Pesagens);
        const int troca = IndiceColunaDireitaG(int(lista.size()));
        int fechamento = 0;
        int i = 1;
        for (const LinhaListaG& l : lista) {
            if (p.LinhasColuna == 1) {
                const int d = p.Deslocamento;
                documento.print(6, d + 1, ReplicaCaracter('=', 40));
                documento.print(7, d + 1, "SEQ  PRODUTO             PESO KGS", Condensed17);
                documento.print(8, d + 1, ReplicaCaracter('=', 40));
                p.Linha = 9;
            }
            p.Imp(p.Deslocamento + 1,
                  sys::formatFloat("000", l.Numero) + "  " + l.Produto + sys::formatFloat("000.0", l.Peso1) + " + " +
                      sys::formatFloat("000.0", l.Peso2) + " = " + sys::formatFloat("000.0", l.Total),
                  Condensed17);
            ++p.LinhasColuna;
            if (!p.ColunaDireita && (p.Linha >= 64 || i == troca)) {
                fechamento = p.Linha + 1;
                p.Linha = 8;
                p.LinhasColuna = 1;
                p.Deslocamento = kColunaDireitaG;
                p.ColunaDireita = true;
            }
            p.VerificaQuebraPagina();
            ++p.Linha;
            ++i;
        }
        // the closing rule under the left column; a lot without weighings has none
        if (fechamento > 0)
            documento.print(fechamento, 1, ReplicaCaracter('=', 80));
        p.Linha = fechamento;

        // the summary
        const std::vector<LinhaResumoG> resumo = ResumoRomaneioG(dados.Pesagens);
        const char* const mascaraQtde = arquivo ? "0000" : "0000.0";
        const auto totais = [&](const char* rotulo, double quantidade, double peso, double media) {
            p.Imp(1, rotulo, Condensed17);
            p.Imp(25, sys::formatFloat(mascaraQtde, quantidade), Condensed17);
            p.Imp(41, sys::formatFloat("00000.0", peso), Condensed17);
            p.Imp(60, sys::formatFloat("0000.0", media), Condensed17);
        };
        p.VerificaQuebraPagina();
        ++p.Linha;
        p.Deslocamento = 0;
        int posicao = 1;
        i = 1;
        bool tituloPesagens = false, tituloSequestrados = false;
        for (const LinhaResumoG& r : resumo) {
            p.VerificaQuebraPagina();
            bool& titulo = r.Condenado ? tituloSequestrados : tituloPesagens;
            if (!titulo) {
                titulo = true;
                if (r.Condenado)
                    p.Imp(10, "RESUMO DE ANIMAIS SEQUESTRADOS", Expanded);
                else
                    p.Imp(20, "RESUMO DE PESAGENS", Expanded);
                ++p.Linha;
                p.Imp(1, ReplicaCaracter('=', 80));
                ++p.Linha;
                p.Imp(1, "TIPO", Condensed17);
                p.Imp(21, "QTD.ANIMAIS", Condensed17);
                p.Imp(41, "PESO KGS", Condensed17);
                p.Imp(60, " MEDIA", Condensed17);
                ++p.Linha;
                p.Imp(1, ReplicaCaracter('=', 80));
                ++p.Linha;
            }
            p.Imp(1, r.Especie, Condensed17);
            p.Imp(25, sys::formatFloat(mascaraQtde, r.Quantidade), Condensed17);
            p.Imp(41, sys::formatFloat("00000.0", r.Peso), Condensed17);
            p.Imp(60, sys::formatFloat("0000.0", r.Media), Condensed17);
            if (r.TotalLinha == posicao) {
                ++p.Linha;
                p.Imp(1, ReplicaCaracter('-', 80));
                ++p.Linha;
                totais("TOTAIS:", r.QuantidadeGrupo, r.PesoGrupo, r.MediaGrupo);
                ++p.Linha;
                p.Imp(1, ReplicaCaracter('=', 80));
                posicao = 0;
            }
            ++p.Linha;
            if (p.Linha >= 64)
                p.VerificaQuebraPagina();
            else
                --p.Linha;
            if (int(resumo.size()) == i) {
                ++p.Linha;
                totais("TOTAL GERAL:", r.QuantidadeTotal, r.PesoTotal, r.MediaTotal);
                ++p.Linha;
                p.Imp(1, ReplicaCaracter('*', 80));
            }
            ++posicao;
            ++p.Linha;
            ++i;
        }
    });
}

DadosRomaneioG LeRomaneioLayoutG(double idLoteAbate)
{
    DadosRomaneioG d;
    {
        db::Query q;
        PreparaConsulta(q,
                        "select /*PRG# 3362*/ to_char(o.data_abate, 'DD/MM/YYYY') data_abate, a.nome assessor,"
                        "       nvl(zepta_pec.pkg_lote_abate.nome_pecuarista_lote(l.id_lote_abate), p.nome) pecuarista,"
                        "       l.numero_lote lote, to_char(l.data_inicio, 'HH24:MI') hora_inicio,"
                        "       to_char(l.data_fim, 'HH24:MI') hora_fim"
                        "  from zepta_pec.ordem_compra_gado o, zepta_pec.lote_abate l, zepta_ven.entidade a,"
                        "       zepta_ven.entidade p"
                        " where o.id_ordem_compra_gado = l.id_ordem_compra_gado"
                        "   and a.id_entidade(+) = o.id_entidade_acessor"
                        "   and p.id_entidade(+) = o.id_entidade_proprietario"
                        "   and l.id_lote_abate = :ID_LOTE_ABATE");
        q.ParamByName("ID_LOTE_ABATE").SetAsFloat(idLoteAbate);
        q.Open();
        const auto t = [&q](const char* campo) { return q.FieldByName(campo).AsString(); };
        CabecalhoRomaneioG& h = d.Cabecalho;
        h.DataAbate = t("DATA_ABATE");
        h.Assessor = t("ASSESSOR");
        h.Pecuarista = t("PECUARISTA");
        h.Lote = q.FieldByName("LOTE").AsFloat();
        h.HoraInicio = t("HORA_INICIO");
        h.HoraFim = t("HORA_FIM");
    }
    db::Query q;
    PreparaConsulta(q,
                    "select /*PRG# 3362*/ e.descricao especie, cl.descricao classificacao, q.descricao qualidade,"
                    "       t.descricao tipificacao, nvl(t.condenacao, 0) condenacao, nvl(t.desconto, 0) desconto,"
                    "       nvl(t.graxaria, 0) graxaria, nvl(c.peso1, 0) peso1, nvl(c.peso2, 0) peso2"
                    "  from zepta_pec.carcaca_pesagem c, zepta_pec.especie_gado e, zepta_pec.classificacao_pesagem cl,"
                    "       zepta_pec.qualidade_carcaca q, zepta_pec.tipificacao_gado t"
                    " where c.id_lote_abate = :ID_LOTE_ABATE"
                    "   and e.id_especie_gado = c.id_especie_gado"
                    "   and cl.id_classificacao_pesagem = c.id_classificacao_pesagem"
                    "   and q.id_qualidade_carcaca = c.id_qualidade_carcaca"
                    "   and t.id_tipificacao_gado = c.id_tipificacao_gado"
                    " order by c.id_carcaca_pesagem");
    q.ParamByName("ID_LOTE_ABATE").SetAsFloat(idLoteAbate);
    q.Open();
    for (; !q.Eof(); q.Next()) {
        PesagemRomaneioG p;
        p.Especie = q.FieldByName("ESPECIE").AsString();
        p.Classificacao = q.FieldByName("CLASSIFICACAO").AsString();
        p.Qualidade = q.FieldByName("QUALIDADE").AsString();
        p.Tipificacao = q.FieldByName("TIPIFICACAO").AsString();
        p.Condenacao = q.FieldByName("CONDENACAO").AsFloat();
        p.Desconto = q.FieldByName("DESCONTO").AsFloat();
        p.Graxaria = q.FieldByName("GRAXARIA").AsFloat();
        p.Peso1 = q.FieldByName("PESO1").AsFloat();
        p.Peso2 = q.FieldByName("PESO2").AsFloat();
        d.Pesagens.push_back(p);
    }
    return d;
}

void ImprimeRomaneioLayoutG(report::TextDocument& documento, double idLoteAbate)
{
    // read in full before the page opens: a failed read prints nothing
    const DadosRomaneioG dados = LeRomaneioLayoutG(idLoteAbate);
    CompoeRomaneioLayoutG(documento, dados, false);
    zepta::forms::ImprimeTexto(documento);
}

void GeraArquivoRomaneioLayoutG(report::TextDocument& documento, bool imprime, const std::string& arquivo,
                                double idLoteAbate)
{
    const DadosRomaneioG dados = LeRomaneioLayoutG(idLoteAbate);
    CompoeRomaneioLayoutG(documento, dados, true);
    if (imprime)
        zepta::forms::ImprimeTexto(documento);
    else
        documento.writeTextFile(arquivo);
}

} // namespace zepta::purchase_orders
