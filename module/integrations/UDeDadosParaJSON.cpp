#include "module/integrations/UDeDadosParaJSON.h"

#include <initializer_list>

namespace zepta::integrations {

namespace {

// One entry as the tables write it.
struct Linha {
    std::string chave, coluna, campoApi;
    TJSONTipoCampo tipo;
};
// A column mapped to the API's field, under the column's name.
Linha M(const char* coluna, const char* campoApi, TJSONTipoCampo tipo = tpString)
{
    return {coluna, coluna, campoApi, tipo};
}
// An API field with no column: empty key and column.
Linha S(const char* campoApi, TJSONTipoCampo tipo = tpString) { return {"", "", campoApi, tipo}; }
// A bare name: the key, with empty column and field.
Linha N(const char* nome, TJSONTipoCampo tipo = tpString) { return {nome, "", "", tipo}; }

ListaDeDadosParaJSON lista(std::initializer_list<Linha> linhas)
{
    ListaDeDadosParaJSON l;
    for (const Linha& e : linhas)
        l.Add(e.chave, std::make_unique<TDeDadosParaJSON>(e.coluna, e.campoApi, e.tipo));
    return l;
}

std::vector<ListaDeDadosParaJSON> listas(std::initializer_list<std::initializer_list<Linha>> tabela)
{
    std::vector<ListaDeDadosParaJSON> r;
    for (const auto& l : tabela)
        r.push_back(lista(l));
    return r;
}

std::vector<ListaDeDadosParaJSON> montaBoleto()
{
    return listas({
        {
            M("LOCAL_PAGAMENTO", "TituloLocalPagamento"),
            M("CONTA_CORRENTE_DEFAULT", "CedenteContaNumero"),
            M("DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV"),
            M("ID_ESPECIE_COBRANCA", "CedenteConvenioNumero"),
            M("CODIGO_BANCO", "CedenteContaCodigoBanco"),
            M("CNPJ_CLIENTE", "SacadoCPFCNPJ"),
            M("EMAIL_FINANCEIRO", "SacadoEmail"),
            M("ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero"),
            M("BAIRRO", "SacadoEnderecoBairro"),
            M("CEP", "SacadoEnderecoCep"),
            M("CIDADE", "SacadoEnderecoCidade"),
            M("COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento"),
            M("ENDERECO", "SacadoEnderecoLogradouro"),
            M("SacadoEnderecoPais", "SacadoEnderecoPais"),
            M("UF", "SacadoEnderecoUf"),
            M("NOME_CLIENTE", "SacadoNome"),
            M("SacadoTelefone", "SacadoTelefone"),
            M("SacadoCelular", "SacadoCelular"),
            M("DATA_EMISSAO", "TituloDataEmissao"),
            M("DATA_VENCIMENTO", "TituloDataVencimento"),
            M("NUMERO_TITULO_BANCO", "TituloNossoNumero"),
            M("NUMERO_TITULO", "TituloNumeroDocumento"),
            M("VALOR", "TituloValor", tpMoney),
            M("ACEITE_COBRANCA", "TituloAceite"),
            M("TituloDocEspecie", "TituloDocEspecie"),
            S("TituloCodDesconto"),
            M("DATA_DESCONTO", "TituloDataDesconto"),
            M("DESCONTO", "TituloValorDescontoTaxa"),
            S("TituloCodDesconto2"),
            S("TituloDataDesconto2"),
            S("TituloValorDescontoTaxa2"),
            S("TituloCodigoJuros"),
            S("TituloDataJuros"),
            S("TituloValorJuros"),
            M("TituloCodigoMulta", "TituloCodigoMulta"),
            M("TituloDataMulta", "TituloDataMulta"),
            M("MULTA", "TituloValorMultaTaxa"),
            M("TituloCodProtesto", "TituloCodProtesto"),
            M("DIAS_PROTESTO", "TituloPrazoProtesto"),
            S("TituloCodBaixaDevolucao"),
            S("TituloPrazoBaixa"),
            S("TituloSacadorAvalista"),
            S("TituloSacadorAvalistaEndereco"),
            S("TituloSacadorAvalistaCidade"),
            S("TituloSacadorAvalistaCEP"),
            S("TituloSacadorAvalistaUF"),
            S("TituloInscricaoSacadorAvalista"),
            S("TituloEmissaoBoleto"),
            S("TituloCategoria"),
            S("TituloPostagemBoleto"),
            S("TituloCodEmissaoBloqueto"),
            S("TituloOutrosAcrescimos"),
            S("TituloInformacoesAdicionais"),
            S("TituloInstrucoes"),
            S("TituloParcela"),
            S("TituloVariacaoCarteira"),
            S("TituloCodigoReferencia"),
            S("TituloTipoCobranca"),
        },
        {M("TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger)},
        {N("CedenteRazaoSocial"), N("CedenteNomeFantasia"), N("CedenteCPFCNPJ"), N("CedenteEnderecoLogradouro"),
         N("CedenteEnderecoNumero"), N("CedenteEnderecoComplemento"), N("CedenteEnderecoBairro"),
         N("CedenteEnderecoCEP"), N("CedenteEnderecoCidadeIBGE"), N("CedenteTelefone"), N("CedenteEmail")},
        {N("ContaCodigoBanco"), N("ContaAgencia"), N("ContaAgenciaDV"), N("ContaNumero"), N("ContaNumeroDV"),
         N("ContaTipo"), N("ContaCodigoBeneficiario"), N("ContaCodigoEmpresa"), N("ContaValidacaoAtiva", tpBoolean),
         N("ContaImpressaoAtualizada", tpBoolean)},
        {N("ConvenioNumero"), N("ConvenioDescricao"), N("ConvenioCarteira"), N("ConvenioEspecie"),
         N("ConvenioPadraoCNAB"), N("ConvenioReiniciarDiariamente", tpBoolean), N("ConvenioNumeroRemessa"),
         N("ConvenioUtilizaVan", tpBoolean), N("Conta", tpInteger), N("ConvenioDensidaDeRemessa", tpInteger),
         N("ConvenioApiId"), N("ConvenioApiKey"), N("ConvenioApiSecret"), N("ConvenioEstacao"),
         N("ConvenioNossoNumeroBanco", tpBoolean)},
    });
}

std::vector<ListaDeDadosParaJSON> montaRastreabilidade()
{
    const std::initializer_list<Linha> pesos = {M("DATA_ABATE", "in_dt_abate", tpDate),
                                                M("SEQUENCIA", "in_nr_sequencial", tpInteger),
                                                M("CARCACA", "in_nr_banda", tpInteger), M("PESO", "in_peso", tpNumeric),
                                                M("ID_LOTE_ECOTRACE", "in_nr_lote_abate")};
    return listas({
        {
            M("NUMERO_ORDEM_PRODUCAO", "nr_op"),
            M("DATA_ABATE", "dt_abate", tpDate),
            M("CNPJ_FRIGORIFICO", "cnpj_emp_destino"),
            M("PROPRIEDADE_RURAL", "faz_nome"),
            M("NUMERO_CAR", "faz_num_car"),
            M("INCRA", "faz_num_incra"),
            S("faz_num_lar_lau"),
            S("faz_num_licenca_ambiental"),
            S("faz_num_licenca_operacao"),
            M("NIRF", "faz_num_nirf"),
            S("faz_num_sisbov"),
            M("PROPRIEDADE_ENDERECO", "faz_endereco"),
            M("PROPRIEDADE_CIDADE", "faz_cidade"),
            M("PROPRIEDADE_ESTADO", "faz_estado"),
            M("PROPRIEDADE_CEP", "faz_cep"),
            M("ID_LOTE_ECOTRACE", "nr_lote_abate"),
            M("SEQUENCIA", "nr_escala_abate"),
            M("SEQUENCIA_INICIAL_LOTE", "nr_seq_abate"),
            M("CURRAIS", "nr_currais"),
            M("SIGLA", "mercado"),
            M("QUANTIDADE", "qtde", tpInteger),
            M("ESPECIE", "tipo_animal"),
            M("GTAS", "gtas"),
            M("NOME_PRODUTOR", "prod_nome_razaosocial"),
            M("CNPJ_PROPRIEDADE", "prod_cpf_cnpj"),
            M("INSCRICAO_PRODUTOR", "prod_num_ie"),
            M("NUMERO_RG", "prod_rg"),
            M("RG_ORGAO_EMISSOR", "prod_rg_orgaoemissor"),
            M("DATA_NASCIMENTO_FORNECEDOR", "prod_dt_nascimento", tpDate),
            M("ENDERECO", "prod_endereco"),
            M("CIDADE", "prod_cidade"),
            M("UF", "prod_estado"),
            M("CEP", "prod_cep"),
            M("E_MAIL", "prod_email"),
            S("dt_alteracao_escala", tpDate),
            M("NUMERO_MONITORAMENTO_TAC", "id_monitoramento"),
        },
        {M("CHAVE_ACESSO", "chave"), M("NUMERO_NOTA_FISCAL_PRODUTOR", "numero"), M("SERIE", "serie")},
        {
            M("id_acabamento", "in_id_acabamento", tpInteger),
            M("id_conformacao", "in_id_conformacao", tpInteger),
            M("id_contusao", "in_flag_contusao", tpInteger),
            M("data_abate", "in_dt_abate", tpDate),
            M("id_destino_abate", "in_id_destino_abate", tpInteger),
            M("id_destino_mercado", "in_id_destino_mercado", tpNumeric),
            M("st_genero_animal", "in_st_genero_animal"),
            M("st_forn_cpf_cnpj", "in_st_forn_cpf_cnpj"),
            M("id_escala_abate", "in_nr_escala_abate", tpInteger),
            M("id_empresa_abate", "in_id_empresa_abate"),
            M("st_forn_ie", "in_st_forn_ie"),
            M("id_status_integracao", "in_id_status_integracao", tpInteger),
            M("nr_banda", "in_nr_banda", tpInteger),
            M("id_maturidade", "in_id_maturidade", tpInteger),
            M("nr_lote_abate", "in_nr_lote_abate"),
            M("id_raca", "in_id_raca", tpInteger),
            M("nr_sequencial", "in_nr_sequencial", tpInteger),
            M("nr_sequencial_final", "in_nr_sequencial_final", tpInteger),
            M("st_sisbov", "in_st_sisbov"),
            M("st_chip", "in_st_chip"),
            M("peso", "in_peso", tpNumeric),
            M("in_dif", "in_dif"),
            M("cod_barra_ind", "in_cod_barra_ind"),
        },
        pesos,
        {pesos.begin()[0], pesos.begin()[1], pesos.begin()[2], pesos.begin()[3]},
        {M("DATA_ABATE", "in_dt_abate", tpDate), M("SEQUENCIA", "in_nr_sequencial", tpInteger),
         M("CARCACA", "in_nr_banda", tpInteger), M("ID_LOTE_ECOTRACE", "in_nr_lote_abate")},
        {
            M("data_abate", "v_dt_abate", tpDate),
            M("st_forn_cpf_cnpj", "v_forn_cpf_cnpj"),
            M("st_forn_ie", "v_forn_ie"),
            M("forn_nfs", "v_forn_nfes"),
            M("nr_lote_abate", "v_nr_lote_abate"),
            M("nr_sequencial", "v_nr_sequencial", tpInteger),
            M("nr_sequencial_final", "v_nr_sequencial_final", tpInteger),
            M("id_escala_abate", "v_nr_escala_abate", tpInteger),
        },
        {M("dt_abate", "in_dt_abate", tpDate), M("nr_sequencial", "in_nr_sequencial", tpInteger),
         M("nr_lote_abate", "in_nr_lote_abate"), M("nr_lado", "in_nr_lado", tpInteger)},
    });
}

// Built when the library is loaded, freed (each entry, then its list) when it is unloaded.
const std::vector<ListaDeDadosParaJSON> boleto = montaBoleto();
const std::vector<ListaDeDadosParaJSON> rastreabilidade = montaRastreabilidade();

} // namespace

const std::vector<ListaDeDadosParaJSON>& DadosBoletoParaJSON() { return boleto; }

const std::vector<ListaDeDadosParaJSON>& DadosRastreabilidadeParaJSON() { return rastreabilidade; }

} // namespace zepta::integrations
