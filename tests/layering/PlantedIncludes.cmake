# cmake -DSOURCE_ROOT=<checkout> -DCHECK=<CheckLayers.cmake> -DWORK=<scratch folder> -P PlantedIncludes.cmake:
# the layer check run on the checkout says nothing but its verdict, and run on a scratch tree
# holding one planted include of the order detail it fails exactly where that include crosses the
# detail's tree.
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${SOURCE_ROOT} -P ${CHECK}
                RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
if(NOT _rc EQUAL 0 OR NOT _err STREQUAL "")
  message(FATAL_ERROR "the check on the checkout: exit ${_rc}\n${_out}${_err}")
endif()
# Each case: the file that includes, the file included (both after "U_OrdemCompraDetalhe", "-" for
# the form's own header), and whether the check refuses it.
set(_casos
  "Partes.h>Itens.h>refused"                 # a header part includes a tab
  "Pagamento.h>Liberacao.h>refused"          # a tab includes a part of the lots tab
  "Romaneio.cpp>Termos.h>refused"            # a lots part includes a header part
  "Acerto.h>Liberacao.h>refused"             # two parts of one tab
  "PrecosLote.cpp>Pesagens.h>refused"
  "Negociacao.cpp>PrecosLote.h>refused"      # a tab includes a part of the lots tab
  "Termos.h>VinculoRecebimento.h>refused"
  "Itens.cpp>Pagamento.h>refused"            # two tabs
  "Liberacao.h>Lotes.h>refused"              # a part includes its own tab's header
  "Pagamento.h>LotesContexto.h>refused"      # a tab includes what another tab gives its parts
  "CabecalhoCampos.h>Acerto.h>refused"
  "Itens.h>-.h>refused"                      # a tab includes the form
  "Lotes.h>Acerto.h>kept"                    # a tab includes its parts
  "Acerto.h>LotesContexto.h>kept"            # a part includes what its tab gives it
  "Partes.h>CabecalhoCampos.h>kept"
  "Pagamento.cpp>Controles.h>kept"           # the folder's shared files
  "Romaneio.h>Estado.h>kept"
  "Acerto.cpp>RelAdiantamento.h>kept")       # a dialog, not the advances tab
set(_falhas "")
set(_n 0)
foreach(caso ${_casos})
  string(REPLACE ">" ";" _partes "${caso}")
  list(GET _partes 0 _de)
  list(GET _partes 1 _para)
  list(GET _partes 2 _esperado)
  string(REPLACE "-" "" _para "${_para}")
  math(EXPR _n "${_n} + 1")
  set(_raiz ${WORK}/${_n})
  file(REMOVE_RECURSE ${_raiz})
  file(WRITE ${_raiz}/module/purchase_orders/detail/U_OrdemCompraDetalhe${_de}
       "#pragma once\n#include \"module/purchase_orders/detail/U_OrdemCompraDetalhe${_para}\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${_raiz} -P ${CHECK}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  if(_esperado STREQUAL "refused")
    if(_rc EQUAL 0 OR NOT _err MATCHES "U_OrdemCompraDetalhe${_de}: #include")
      string(APPEND _falhas "\n  ${caso}: kept\n${_out}${_err}")
    endif()
  elseif(NOT _rc EQUAL 0 OR NOT _err STREQUAL "")
    string(APPEND _falhas "\n  ${caso}: refused\n${_err}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
if(_falhas)
  message(FATAL_ERROR "the layer check judged a planted include wrongly:${_falhas}")
endif()
