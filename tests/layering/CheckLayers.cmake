# cmake -DSOURCE_ROOT=<checkout> -P CheckLayers.cmake: fails listing every include that crosses a
# layer the wrong way.
# Each rule: the folder (or a file pattern with *, not recursive), then what no file in it may
# include (a regular expression).
set(_rules
  "module>suitedb/"
  "suitedb>platform/ui/"
  "suitedb>platform/qt/"
  "module>Q[A-Za-z]+>"
  "platform/db>platform/(ui|qt|report|net)/"
  "platform/sys>platform/(db|ui|qt|report|net)/"
  # The module's folders, bottom to top: base and common, forms, integrations, payables,
  # purchase_orders, frame. A folder includes only folders below it, so no two folders circle.
  "module/base>module/(common|forms|integrations|payables|purchase_orders|frame)/"
  "module/common>module/(base|forms|integrations|payables|purchase_orders|frame)/"
  "module/forms>module/(integrations|payables|purchase_orders|frame)/"
  "module/integrations>module/(payables|purchase_orders|frame)/"
  "module/payables>module/(integrations|purchase_orders|frame)/"
  "module/purchase_orders>module/frame/"
  # Payables: the bank registry under the modality screen, which the title detail opens (and
  # hands what it needs of the title).
  "module/payables/banks>module/payables/(modality|titles)/"
  "module/payables/modality>module/payables/titles/"
  # The title detail's tabs are given what they read of the detail: none includes the form.
  "module/payables/titles/TituloPagarAba*>module/payables/titles/U_Titulo_Pagar_Detalhe\\.h"
  # Purchase orders, bottom to top: the supervisor logins; the order itself (situations, life
  # cycle, service, save rules, totals, printed order, its dialogs); the lots, weighings and
  # schedule, the slips, the settlement and the advances beside one another; the order detail;
  # the workspace that opens it.
  "module/purchase_orders/logins>module/purchase_orders/(order|lots|slips|settlement|advances|detail|workspace)/"
  "module/purchase_orders/order>module/purchase_orders/(lots|slips|settlement|advances|detail|workspace)/"
  "module/purchase_orders/lots>module/purchase_orders/(slips|settlement|advances|detail|workspace)/"
  "module/purchase_orders/slips>module/purchase_orders/(lots|settlement|advances|detail|workspace)/"
  "module/purchase_orders/settlement>module/purchase_orders/(lots|slips|advances|detail|workspace)/"
  "module/purchase_orders/advances>module/purchase_orders/(lots|slips|settlement|detail|workspace)/"
  "module/purchase_orders/detail>module/purchase_orders/workspace/"
  # The order detail's tabs (and the dialogs beside them) are given what they read of the detail:
  # none includes the form or its class form; only the form and the demos above it do.
  "module/purchase_orders/detail/U_OrdemCompraDetalhe?*>module/purchase_orders/detail/(U|C)_OrdemCompraDetalhe\\.h")
# The order detail's tabs stand side by side: none includes another (a tab's own parts, named after
# it, are its). They tell one another through the detail's callbacks. The header's parts stand side
# by side the same way.
set(_abas Adiantamento Botoes Cabecalho Contas Cotas Itens Lotes Monitoramento Negociacao Pagamento TabelaDesconto)
set(_partes Partes Termos VinculoRecebimento)
foreach(_grupo _abas _partes)
  foreach(aba ${${_grupo}})
    set(_outras ${${_grupo}})
    list(REMOVE_ITEM _outras ${aba})
    list(JOIN _outras "|" _outras)
    list(APPEND _rules
         "module/purchase_orders/detail/U_OrdemCompraDetalhe${aba}*>module/purchase_orders/detail/U_OrdemCompraDetalhe(${_outras})\\.h")
  endforeach()
endforeach()
# The lots tab's parts (its settlement, release and slips) are its own: they include no other tab.
set(_outras ${_abas})
list(REMOVE_ITEM _outras Lotes)
list(JOIN _outras "|" _outras)
foreach(parte Acerto Liberacao Romaneio)
  list(APPEND _rules
       "module/purchase_orders/detail/U_OrdemCompraDetalhe${parte}*>module/purchase_orders/detail/U_OrdemCompraDetalhe(${_outras})\\.h")
endforeach()
set(_faults "")
foreach(rule ${_rules})
  string(REPLACE ">" ";" _parts "${rule}")
  list(GET _parts 0 _folder)
  list(GET _parts 1 _target)
  if(_folder MATCHES "\\*")
    file(GLOB _files ${SOURCE_ROOT}/${_folder}.h ${SOURCE_ROOT}/${_folder}.cpp)
  else()
    file(GLOB_RECURSE _files ${SOURCE_ROOT}/${_folder}/*.h ${SOURCE_ROOT}/${_folder}/*.cpp)
  endif()
  foreach(f ${_files})
    file(STRINGS ${f} _hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]${_target}")
    foreach(h ${_hits})
      file(RELATIVE_PATH _rel ${SOURCE_ROOT} ${f})
      string(APPEND _faults "\n  ${_rel}: ${h}")
    endforeach()
  endforeach()
endforeach()
if(_faults)
  message(FATAL_ERROR "includes against the layers:${_faults}")
endif()
message(STATUS "layers: no include crosses a layer the wrong way")
