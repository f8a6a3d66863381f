#include "module/payables/titles/TituloPagarOcorrenciaRegras.h"

#include "platform/sys/LocalFormat.h"

namespace zepta::payables {

namespace ui = platform::ui;

Complemento ComplementoDoTipo(const TipoOcorrencia& t)
{
    Complemento c;
    if (!t.TemComplemento) {
        c.Valor = ".";
        c.Habilitado = false;
        c.Cor = CorComplemento::Menu;
        return c;
    }
    c.Habilitado = true;
    c.Cor = CorComplemento::Janela;
    if (t.TipoComplemento == "D") {
        c.Mascara = "!99/99/0000;0;";
    } else if (t.TipoComplemento == "C") {
        if (t.CampoModificacao == "U")
            c.Texto = t.NumeroTitulo;
        else if (t.CampoModificacao == "R")
            c.Texto = t.NumeroTituloBanco;
        else if (t.CampoModificacao == "G") {
            c.Texto = ".";
            c.Habilitado = false;
            c.Cor = CorComplemento::Botao;
        }
    } else if (t.TipoComplemento == "V") {
        c.Valor = ".";
        c.Habilitado = false;
    }
    return c;
}

std::optional<Recusa> RecusaTipoOcorrencia(const EntradaGravacaoOcorrencia& e)
{
    if (e.PermissaoTipo)
        return std::nullopt;
    return Recusa {"Operação não permitida! Usuário: \"" + e.Usuario +
                       "\", não tem permissão na oocorrencia a pagar: \"" + e.Descricao + "\".  Por favor, verifique!",
                   ui::MsgDlgType::Error, false, "DBEdit1"};
}

std::optional<Recusa> RecusaGravacaoOcorrencia(const EntradaGravacaoOcorrencia& e)
{
    if (!e.TipoExiste)
        return Recusa {"Ocorrência não cadastrada! Informe uma Ocorrência cadastrada.", ui::MsgDlgType::Warning, false,
                       "DBEdit1"};
    if (auto r = RecusaTipoOcorrencia(e))
        return r;
    if (e.ComplementoVazio)
        return Recusa {"Por Favor informe o Complemento!", ui::MsgDlgType::Warning, false, "DBEdit1"};
    return std::nullopt;
}

std::optional<Recusa> RecusaPermissaoExclusao(const EntradaExclusaoOcorrencia& e)
{
    if (!e.PermiteExcluir)
        return Recusa {"Usuário não possui permissão para excluir a Ocorrência !", ui::MsgDlgType::Information};
    if (!e.PermissaoTipo)
        return Recusa {"Operação não permitida! Usuário: \"" + e.Usuario +
                           "\", não tem permissão na Ocorrência à pagar.  Por favor, verifique!",
                       ui::MsgDlgType::Error};
    return std::nullopt;
}

std::optional<Recusa> RecusaOcorrenciaLogistica(const EntradaExclusaoOcorrencia& e)
{
    if (e.IdOcorrenciaLogistica > 0)
        return Recusa {"Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (" +
                           platform::sys::formatFloat("0", e.IdOcorrenciaLogistica) +
                           "). Por favor, efetue a exclusão pela tela de Ocorrência de Logística.",
                       ui::MsgDlgType::Information};
    return std::nullopt;
}

std::optional<Recusa> RecusaExclusaoOcorrencia(const EntradaExclusaoOcorrencia& e)
{
    if (e.TemNotaEntrada && e.Origem == "A" && e.Observacao.substr(0, 5) == "(CVF)")
        return Recusa {"Operação não Permitida. A Ocorrência foi gerada automaticamente conforme Regra de "
                       "Vencimento em dias Fixo. Por favor verifique.",
                       ui::MsgDlgType::Error};
    if (e.AtualizaTitulo && e.UltimaQueAtualiza != e.DataCriacao)
        return Recusa {"Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do "
                       "titulo devem ser excluídas de acordo com a ordem de criação das mesmas, a última criada "
                       "deverá ser a primeira a ser excluída.",
                       ui::MsgDlgType::Error};
    return std::nullopt;
}

} // namespace zepta::payables
