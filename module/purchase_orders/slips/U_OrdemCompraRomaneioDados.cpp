// The data of a lot's weighing slip read from the database.
#include "module/purchase_orders/slips/U_OrdemCompraRomaneioDados.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesBanco.h"
#include "platform/db/dataset/Query.h"

#include <string>

namespace zepta::purchase_orders {

namespace db = platform::db;

// The lot's header as the slip prints it.
CabecalhoRomaneio CabecalhoDoLote(const db::Variant& lote)
{
    db::Query q;
    PreparaConsulta(
        q,
        "select /*PRG# 3362*/ l.numero_lote, l.sequencia, l.id_ordem_compra_gado \"Ordem Compra\", l.observacoes,"
        "       d.sigla || ' - ' || nvl(d.descricao, d.descricao_destino_abate) descricao_destino,"
        "       nvl(zepta_pec.pkg_lote_abate.nome_pecuarista_lote(l.id_lote_abate), e.nome) \"Pecuarista\","
        "       nvl(zepta_pec.pkg_lote_abate.propriedade_rural_lote(l.id_lote_abate), p.descricao)"
        "         \"Propriedade Rural\","
        "       c.descricao \"Cidade\", c.uf,"
        "       to_char(l.data_inicio, 'HH24:MI') hora_inicio, to_char(l.data_inicio, 'DD/MM/YYYY') data_inicio,"
        "       to_char(o.data_abate, 'DD/MM/YYYY') data_abate,"
        "       substr(zepta_pec.pkg_especie_gado.especie_gado(l.id_ordem_compra_gado, null, l.id_lote_abate), 1,"
        "              200) \"Espécie\","
        "       zepta_pec.pkg_lote_abate.quantidade_recebida(l.id_lote_abate) \"Cabeças\","
        "       (select f.razao_social from zepta_fis.empresa f where f.codigo_empresa = o.codigo_empresa) empresa"
        "  from zepta_pec.lote_abate l, zepta_pec.ordem_compra_gado o, zepta_pec.destino_abate d,"
        "       zepta_ven.entidade e, zepta_pec.propriedade_rural p, zepta_fin.cidade c"
        " where o.id_ordem_compra_gado = l.id_ordem_compra_gado"
        "   and d.id_destino_abate(+) = o.id_destino_abate"
        "   and e.id_entidade(+) = o.id_entidade_proprietario"
        "   and p.id_propriedade_rural(+) = o.id_propriedade_rural"
        "   and c.id_cidade(+) = p.id_cidade"
        "   and l.id_lote_abate = :id_lote_abate");
    q.ParamByName("id_lote_abate").SetValue(lote);
    q.Open();
    const auto t = [&q](const char* campo) { return q.FieldByName(campo).AsString(); };
    CabecalhoRomaneio h;
    h.Empresa = t("EMPRESA");
    h.Pecuarista = t("Pecuarista");
    h.Propriedade = t("Propriedade Rural");
    h.Cidade = t("Cidade");
    h.Cabecas = t("Cabeças");
    h.Especie = t("Espécie");
    h.Destino = q.FieldByName("DESCRICAO_DESTINO").AsString() == " - " ? "" : t("DESCRICAO_DESTINO");
    h.Observacoes = t("OBSERVACOES");
    h.Uf = t("UF");
    h.NumeroLote = t("NUMERO_LOTE");
    h.Sequencia = t("SEQUENCIA");
    h.OrdemCompra = t("Ordem Compra");
    h.DataInicio = t("DATA_INICIO");
    h.HoraInicio = t("HORA_INICIO");
    h.DataAbate = t("DATA_ABATE");
    return h;
}

// The lot's carcass weighings in weighing order, with their slaughter sequence.
std::vector<CarcacaRomaneio> CarcacasDoLote(const db::Variant& lote)
{
    db::Query q;
    PreparaConsulta(
        q,
        "select /*PRG# 3362*/ c.id_carcaca_pesagem, c.id_especie_gado, e.descricao especie, e.pesagem_unica,"
        "       c.id_classificacao_pesagem, c.carcaca1, c.peso1, c.carcaca2, c.peso2, t.sigla, cl.descricao "
        "classificacao,"
        "       t.descricao tipificacao, tb.descricao tipificacao_b, q.descricao qualidade, qb.descricao qualidade_b,"
        "       (select max(r.sequencia_abate) from zepta_pec.registro_abate r"
        "         where r.id_carcaca_pesagem = c.id_carcaca_pesagem) sequencia_abate_registro"
        "  from zepta_pec.carcaca_pesagem c, zepta_pec.especie_gado e, zepta_pec.tipificacao_gado t,"
        "       zepta_pec.tipificacao_gado tb, zepta_pec.qualidade_carcaca q, zepta_pec.qualidade_carcaca qb,"
        "       zepta_pec.classificacao_pesagem cl"
        " where c.id_lote_abate = :id_lote_abate"
        "   and e.id_especie_gado = c.id_especie_gado"
        "   and t.id_tipificacao_gado = c.id_tipificacao_gado"
        "   and tb.id_tipificacao_gado(+) = c.id_tipificacao_gado_b"
        "   and q.id_qualidade_carcaca = c.id_qualidade_carcaca"
        "   and qb.id_qualidade_carcaca(+) = c.id_qualidade_carcaca_b"
        "   and cl.id_classificacao_pesagem = c.id_classificacao_pesagem"
        " order by c.id_carcaca_pesagem");
    q.ParamByName("id_lote_abate").SetValue(lote);
    q.Open();
    std::vector<CarcacaRomaneio> lista;
    for (; !q.Eof(); q.Next()) {
        CarcacaRomaneio c;
        c.IdEspecie = int(q.FieldByName("ID_ESPECIE_GADO").AsInteger());
        c.Especie = q.FieldByName("ESPECIE").AsString();
        c.PesagemUnica = q.FieldByName("PESAGEM_UNICA").AsString() == "U";
        c.IdClassificacao = int(q.FieldByName("ID_CLASSIFICACAO_PESAGEM").AsInteger());
        c.Carcaca1 = q.FieldByName("CARCACA1").AsFloat();
        c.Peso1 = q.FieldByName("PESO1").AsFloat();
        if (!q.FieldByName("CARCACA2").IsNull())
            c.Carcaca2 = q.FieldByName("CARCACA2").AsFloat();
        if (!q.FieldByName("PESO2").IsNull())
            c.Peso2 = q.FieldByName("PESO2").AsFloat();
        c.Sigla = q.FieldByName("SIGLA").AsString();
        c.SequenciaAbate = q.FieldByName("SEQUENCIA_ABATE_REGISTRO").AsFloat();
        c.Classificacao = q.FieldByName("CLASSIFICACAO").AsString();
        c.Tipificacao = q.FieldByName("TIPIFICACAO").AsString();
        c.TipificacaoB = q.FieldByName("TIPIFICACAO_B").AsString();
        c.Qualidade = q.FieldByName("QUALIDADE").AsString();
        c.QualidadeB = q.FieldByName("QUALIDADE_B").AsString();
        lista.push_back(c);
    }
    return lista;
}

std::vector<SanitarioRomaneio> SanitariosDoLote(const db::Variant& lote)
{
    db::Query q;
    PreparaConsulta(q,
                    "select /*PRG# 3362*/ s.id_especie_gado, e.descricao especie, s.peso_medio,"
                    "       t.descricao tipificacao, q.descricao qualidade"
                    "  from zepta_pec.abate_sanitario s, zepta_pec.especie_gado e, zepta_pec.tipificacao_gado t,"
                    "       zepta_pec.qualidade_carcaca q"
                    " where s.id_lote_abate = :id_lote_abate and e.id_especie_gado(+) = s.id_especie_gado"
                    "   and t.id_tipificacao_gado(+) = s.id_tipificacao_gado"
                    "   and q.id_qualidade_carcaca(+) = s.id_qualidade_carcaca");
    q.ParamByName("id_lote_abate").SetValue(lote);
    q.Open();
    std::vector<SanitarioRomaneio> lista;
    for (; !q.Eof(); q.Next())
        lista.push_back({int(q.FieldByName("ID_ESPECIE_GADO").AsInteger()), q.FieldByName("ESPECIE").AsString(),
                         q.FieldByName("PESO_MEDIO").AsFloat(), q.FieldByName("TIPIFICACAO").AsString(),
                         q.FieldByName("QUALIDADE").AsString()});
    return lista;
}

// The lot's prices per weight classification, for layout L's priced table.
std::vector<PrecoClassificacaoRomaneio> PrecosDoLote(const db::Variant& lote)
{
    db::Query q;
    PreparaConsulta(q,
                    "select /*PRG# 3362*/ distinct p.id_classificacao_pesagem, p.valor_unitario"
                    "  from zepta_pec.lote_abate_preco p"
                    " where p.id_lote_abate = :id_lote_abate and p.id_classificacao_pesagem is not null");
    q.ParamByName("id_lote_abate").SetValue(lote);
    q.Open();
    std::vector<PrecoClassificacaoRomaneio> lista;
    for (; !q.Eof(); q.Next())
        lista.push_back(
            {int(q.FieldByName("ID_CLASSIFICACAO_PESAGEM").AsInteger()), q.FieldByName("VALOR_UNITARIO").AsFloat()});
    return lista;
}

DadosRomaneio LeDadosRomaneio(const db::Variant& lote)
{
    DadosRomaneio dados;
    dados.Cabecalho = CabecalhoDoLote(lote);
    dados.Carcacas = CarcacasDoLote(lote);
    dados.Sanitarios = SanitariosDoLote(lote);
    return dados;
}

} // namespace zepta::purchase_orders
