#include "module/payables/titles/TituloPagarBloqueios.h"

#include <initializer_list>
#include <vector>

namespace zepta::payables {

namespace {

// The header's controls and the page control's, as S12 switches them off whole.
const std::vector<std::string> kCabecalho = {"DBEdit13",   "B_Local",       "DBEdit20",    "b_Empresa",    "DBEdit15",
                                             "B_Especie",  "DBEdit1",       "DBEdit2",     "b_Fornecedor", "DBEdit18",
                                             "B_Contrato", "dbdtDocumento", "b_Matricula", "RG_Origem"};
const std::vector<std::string> kPaginas = {"DBDateEdit1",
                                           "DBDateEdit2",
                                           "DBDateEdit3",
                                           "DBDateEdit4",
                                           "DBEdit7",
                                           "DBEdit4",
                                           "B_Moeda",
                                           "WimbelDBCalcEdit4",
                                           "DBComboBox1",
                                           "DBEdit16",
                                           "DBEdit8",
                                           "dbMultaPerc",
                                           "DBEdit9",
                                           "dbMoraPerc",
                                           "DBEdit12",
                                           "DBEdit14",
                                           "DBEdit10",
                                           "B_Banco",
                                           "DBEdit11",
                                           "dbEdtTaxaBoleto",
                                           "edmObservacao",
                                           "edmObservacaoPagEletronico",
                                           "B_AdicionaCusto",
                                           "B_ModificaCusto",
                                           "B_ExcluiCusto",
                                           "B_AdicionaModalidade",
                                           "B_ModificaModalidade",
                                           "B_ExcluiModalidade",
                                           "B_AdicionaOcorrencia",
                                           "B_ExcluiOcorrencia",
                                           "DBGridAnexos",
                                           "TS_Ocorrencias"};
const std::vector<std::string> kOutros = {"B_Novo",    "Novo1",   "b_parcela",     "Adiciona1",
                                          "Modifica1", "Exclui1", "Label_Emissao", "TS_NotaEntrada"};

const std::vector<std::string> kCustos = {"B_AdicionaCusto", "B_ModificaCusto", "B_ExcluiCusto"};

class Regras {
public:
    Regras(const EntradaBloqueios& e, Controles& c)
        : e_(e)
        , c_(c)
    {
    }

    void on(std::initializer_list<const char*> nomes, bool v = true)
    {
        for (const char* n : nomes)
            c_[n].Enabled = v;
    }
    void off(std::initializer_list<const char*> nomes) { on(nomes, false); }
    void leitura(std::initializer_list<const char*> nomes, bool v)
    {
        for (const char* n : nomes)
            c_[n].ReadOnly = v;
    }
    void custos(bool v)
    {
        for (const std::string& n : kCustos)
            c_[n].Enabled = v;
    }
    void origem(int posicao, bool v)
    {
        if (posicao >= 0 && posicao < 8)
            c_.Origens[static_cast<std::size_t>(posicao)] = v;
    }
    bool origemEm(std::initializer_list<const char*> origens) const
    {
        for (const char* o : origens)
            if (e_.Origem == o)
                return true;
        return false;
    }
    // Company rule R.
    void empresa()
    {
        c_["DBEdit20"].Enabled = !e_.Replicacao;
        c_["DBEdit20"].ReadOnly = e_.Replicacao;
        c_["b_Empresa"].Enabled = !e_.Replicacao;
    }
    void emissaoENota(bool mostra)
    {
        c_["Label_Emissao"].Visible = mostra;
        c_["TS_NotaEntrada"].Visible = mostra;
    }

    void s1()
    {
        on({"RG_Origem", "DBEdit20", "b_Empresa", "DBEdit15", "B_Especie", "DBEdit1", "DBDateEdit2", "DBDateEdit3",
            "DBEdit4", "B_Moeda", "DBEdit7", "DBEdit2", "b_Fornecedor"});
        emissaoENota(origemEm({"M", "T", "A"}));
    }
    void s2()
    {
        on({"RG_Origem", "DBEdit15", "B_Especie", "DBEdit1", "DBDateEdit2", "DBDateEdit3", "DBEdit4", "B_Moeda",
            "DBEdit7", "DBEdit2", "b_Fornecedor", "WimbelDBCalcEdit4", "DBComboBox1", "DBDateEdit4"});
        c_["DBComboBox1"].CorFundo = Cor::Branca;
        emissaoENota(origemEm({"M", "T", "A"}));
        empresa();
    }
    void s3()
    {
        off({"DBEdit13", "B_Local", "RG_Origem", "DBEdit15", "B_Especie", "DBDateEdit1", "DBDateEdit2", "DBDateEdit3",
             "DBEdit4", "B_Moeda", "DBEdit7", "DBEdit2", "b_Fornecedor"});
        on({"DBEdit1"});
        c_["TS_NotaEntrada"].Visible = true;
        leitura({"edmObservacao", "edmObservacaoPagEletronico"}, false);
        off({"WimbelDBCalcEdit4", "DBComboBox1", "DBDateEdit4"});
        c_["DBComboBox1"].CorFundo = Cor::Menu;
        empresa();
    }
    void s4()
    {
        on({"RG_Origem", "DBEdit15", "B_Especie", "DBEdit1", "DBDateEdit2", "DBDateEdit3", "DBEdit4", "B_Moeda",
            "DBEdit7"});
        c_["TS_NotaEntrada"].Visible = false;
        empresa();
    }
    void s5()
    {
        if (!e_.AlterarDistribuicao)
            return;
        custos(*e_.AlterarDistribuicao);
        c_.AlteraDistribuicao = *e_.AlterarDistribuicao;
    }
    void ativaDesativaControle()
    {
        if (e_.ModoEdicao) {
            empresa();
            on({"DBEdit13", "B_Local"});
            leitura({"RG_Origem"}, false);
            c_["B_Novo"].Visible = true;
            on({"Novo1"});
            on({"b_parcela",          "Adiciona1",  "Modifica1",   "Exclui1",         "DBEdit4", "B_Moeda",
                "dbMultaPerc",        "dbMoraPerc", "DBEdit12",    "DBEdit8",         "DBEdit9", "DBEdit16",
                "DBEdit10",           "DBEdit11",   "DBEdit14",    "dbEdtTaxaBoleto", "B_Banco", "B_AdicionaOcorrencia",
                "B_ExcluiOcorrencia", "DBEdit1",    "b_Matricula", "DBGridAnexos"});
            custos(true);
            leitura({"edmObservacao", "edmObservacaoPagEletronico"}, false);
            return;
        }
        off({"DBEdit13", "B_Local"});
        leitura({"RG_Origem"}, true);
        // Generating installments stays off in the view-only mode: a title the user may only view
        // gets no new titles from it.
        off({"b_parcela"});
        if (!c_.AlteraDistribuicao)
            custos(false);
        off({"Novo1", "Adiciona1", "Modifica1", "Exclui1", "B_Novo", "DBEdit4", "B_Moeda", "dbMultaPerc", "dbMoraPerc",
             "DBEdit12", "DBEdit8", "DBEdit9", "DBEdit16", "DBEdit10", "DBEdit11", "DBEdit14", "dbEdtTaxaBoleto",
             "B_Banco"});
        empresa();
        if (e_.AlteraTituloPagar) {
            on({"DBEdit15", "B_Especie", "DBEdit2", "b_Fornecedor", "DBDateEdit2", "DBDateEdit3", "DBEdit7",
                "WimbelDBCalcEdit4", "DBComboBox1", "DBDateEdit4", "DBEdit1", "b_Matricula"});
            c_["DBComboBox1"].CorFundo = Cor::Branca;
            leitura({"edmObservacao"}, false);
            leitura({"edmObservacaoPagEletronico"}, true);
        } else {
            off({"DBEdit15", "B_Especie", "DBEdit2", "b_Fornecedor", "DBDateEdit1", "DBDateEdit2", "DBDateEdit3",
                 "DBEdit7", "WimbelDBCalcEdit4", "DBComboBox1", "DBDateEdit4", "DBEdit1", "b_Matricula"});
            c_["DBComboBox1"].CorFundo = Cor::Menu;
            leitura({"edmObservacao", "edmObservacaoPagEletronico"}, true);
        }
    }
    void s6()
    {
        if (!e_.MetodoC || !e_.RecnoDataflex)
            return;
        on({"DBEdit13", "B_Local", "DBEdit2", "b_Fornecedor"});
        c_["DBEdit2"].CorFundo = Cor::Branca;
    }
    void s7()
    {
        if (!e_.MetodoC || e_.Estado == EstadoLinha::Navegando)
            return;
        const bool editando = e_.Estado == EstadoLinha::Editando;
        if (e_.RecnoDataflex)
            on({"DBEdit13", "B_Local"});
        else if (editando)
            on({"DBEdit13", "B_Local"}, e_.DiasAteVencimento > 1);
        if (editando && e_.TituloDaOrdem)
            on({"DBEdit13", "B_Local"});
        if (editando && e_.SituacaoArmazenada == "N")
            on({"DBEdit13", "B_Local"});
    }
    void s8()
    {
        if (c_["DBEdit4"].Enabled) {
            on({"DBEdit4", "B_Moeda"}, !e_.TemPagamentos);
            c_["DBEdit4"].CorFundo = e_.TemPagamentos ? Cor::Face : Cor::Branca;
        }
        if (e_.Estado == EstadoLinha::Inserindo) {
            on({"DBEdit20", "b_Empresa"});
            c_["DBEdit20"].ReadOnly = false;
        }
    }
    void s9()
    {
        if (e_.Origem == "O")
            off({"RG_Origem"});
        else
            origem(PosicaoOrigem('O', e_.UtilizaAcademico), false);
        if (e_.Estado != EstadoLinha::Navegando)
            origem(PosicaoOrigem('L', e_.UtilizaAcademico), false);
    }
    void s10()
    {
        if (e_.Origem != "L")
            return;
        off({"DBEdit1",       "DBEdit2",       "DBEdit13",    "DBEdit15",          "DBEdit18",     "DBEdit20",
             "DBEdit4",       "DBEdit7",       "dbMultaPerc", "dbMoraPerc",        "DBEdit12",     "DBEdit8",
             "DBEdit9",       "DBEdit14",      "DBEdit11",    "DBEdit16",          "DBEdit10",     "dbEdtTaxaBoleto",
             "dbdtDocumento", "B_Local",       "b_Empresa",   "B_Especie",         "b_Fornecedor", "B_Contrato",
             "b_Matricula",   "B_Moeda",       "B_Banco",     "DBDateEdit1",       "DBDateEdit2",  "DBDateEdit3",
             "DBDateEdit4",   "edmObservacao", "DBComboBox1", "WimbelDBCalcEdit4", "RG_Origem"});
        leitura({"edmObservacaoPagEletronico"}, false);
        on({"edmObservacaoPagEletronico"});
    }
    void s11()
    {
        if (e_.Origem == "A")
            off({"RG_Origem", "DBEdit2", "b_Fornecedor", "b_parcela"});
    }
    void s12()
    {
        if (!e_.Tributacao)
            return;
        for (const auto* lista : {&kCabecalho, &kPaginas})
            for (const std::string& n : *lista)
                c_[n].Enabled = false;
        on({"B_ModificaCusto", "B_ModificaModalidade"});
        off({"B_AdicionaCusto", "b_parcela", "B_ExcluiCusto"});
        on({"edmObservacao", "edmObservacaoPagEletronico", "B_ExcluiModalidade", "TS_Ocorrencias",
            "B_AdicionaOcorrencia", "B_ExcluiOcorrencia"});
    }
    void previsao()
    {
        if (e_.Estado != EstadoLinha::Editando || e_.Origem != "P" || !(e_.Situacao == "N" || e_.Situacao == "V"))
            return;
        on({"DBDateEdit2", "DBDateEdit3", "DBEdit7", "DBEdit1", "DBEdit15"});
        for (const char* n : {"DBDateEdit2", "DBDateEdit3", "DBEdit7", "DBEdit1", "DBEdit15"})
            c_[n].CorFundo = Cor::Branca;
        on({"B_Especie", "edmObservacao", "edmObservacaoPagEletronico"});
        custos(true);
        on({"RG_Origem"});
        for (int p : {0, 1, 2, 4, 5, 6})
            origem(p, false);
        origem(3, true);
    }
    void s13()
    {
        if (e_.Origem == "M")
            off({"DBEdit20", "b_Empresa", "DBEdit2", "b_Fornecedor"});
    }
    void cores()
    {
        for (const char* n : {"DBEdit20", "DBEdit15", "DBEdit1", "DBDateEdit1", "DBDateEdit2", "DBDateEdit3", "DBEdit7",
                              "DBEdit2", "DBEdit4"})
            c_[n].CorFundo = c_[n].Enabled ? Cor::Branca : Cor::Face;
    }
    void s14()
    {
        c_["DBDateEdit1"].Enabled = e_.HabilitarDataEmissao;
        c_["DBDateEdit1"].CorFundo = e_.HabilitarDataEmissao ? Cor::Branca : Cor::Face;
    }

private:
    const EntradaBloqueios& e_;
    Controles& c_;
};

} // namespace

const Marca& Controles::at(const std::string& nome) const { return Mapa.at(nome); }

Controles ControlesLiberados()
{
    Controles c;
    for (const auto* lista : {&kCabecalho, &kPaginas, &kOutros})
        for (const std::string& n : *lista)
            c.Mapa[n] = Marca {};
    return c;
}

int PosicaoOrigem(char origem, bool utilizaAcademico)
{
    const std::string ordem = utilizaAcademico ? "MTADPCOL" : "MTADPOL";
    const auto p = ordem.find(origem);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

void DesabilitaOrigemAvulso(std::array<bool, 8>& origens, const std::string& origem, bool listaVisivel)
{
    if (!listaVisivel || (origem != "D" && origem != "P"))
        return;
    for (std::size_t p : {0, 1, 2, 4, 5, 6})
        origens[p] = false;
    origens[3] = true;
}

Controles AplicaBloqueios(const EntradaBloqueios& e, Controles c)
{
    c.AlteraDistribuicao = e.AlteraDistribuicaoAnterior;
    Regras r(e, c);
    if (e.Estado == EstadoLinha::Inserindo) {
        r.s1();
    } else if (e.AprovacaoPagamento) {
        const bool travado = e.Situacao == "A" || e.Situacao == "V";
        if (!travado)
            r.s2();
        else if (e.Origem != "P")
            r.s3();
        else
            r.s4();
        if (travado)
            r.s5();
    }
    if (e.Integracao)
        r.on({"RG_Origem"});
    r.ativaDesativaControle();
    r.s6();
    r.s7();
    r.s8();
    r.s9();
    r.s10();
    // "Adiantamento" is offered only when the detail's flag asks for it.
    r.origem(PosicaoOrigem('A', e.UtilizaAcademico), e.AdiantamentoFornecedor);
    r.s11();
    DesabilitaOrigemAvulso(c.Origens, e.Origem, e.ListaVisivel);
    r.s12();
    r.previsao();
    r.s13();
    r.cores();
    r.s14();
    return c;
}

} // namespace zepta::payables
