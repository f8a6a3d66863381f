/*
 * Parsing, writing and member lookup over the JSON library, with its parse and type errors turned
 * into JsonError so that callers handle a single type. Parsing and writing raise on bad input,
 * while the member readers never complain about a missing or mistyped member and return the
 * fallback.
 */
#include "platform/net/Json.h"

namespace platform::net {

Json ParseJson(std::string_view text)
{
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        throw JsonError(std::string("Resposta JSON inválida: ") + e.what());
    }
}

Json ParseJsonObject(std::string_view text)
{
    Json value = ParseJson(text);
    if (!value.is_object())
        throw JsonError("Resposta JSON inválida: era esperado um objeto.");
    return value;
}

std::string ToText(const Json& value)
{
    try {
        return value.dump(-1, ' ', false, Json::error_handler_t::strict);
    } catch (const Json::type_error& e) {
        throw JsonError(std::string("Documento JSON com texto inválido: ") + e.what());
    }
}

Json NumberFromText(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // With exceptions off, a syntax error comes back as a discarded value, so bad syntax and valid
    // non-numbers such as "true" end in the same message.
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded() || !value.is_number())
        throw JsonError("O valor \"" + std::string(text) + "\" não é um número.");
    return value;
}

std::string TextMember(const Json& object, std::string_view key, std::string fallback)
{
    if (!object.is_object())
        return fallback;
    auto it = object.find(key);
    if (it == object.end())
        return fallback;
    if (it->is_string())
        return it->get<std::string>();
    // Numbers and booleans give their JSON text, so 12 reads as "12" and true as "true"; null,
    // arrays and objects fall through to the fallback.
    if (it->is_number() || it->is_boolean())
        return it->dump();
    return fallback;
}

bool BoolMember(const Json& object, std::string_view key, bool fallback)
{
    if (!object.is_object())
        return fallback;
    auto it = object.find(key);
    if (it == object.end() || !it->is_boolean())
        return fallback;
    return it->get<bool>();
}

} // namespace platform::net
