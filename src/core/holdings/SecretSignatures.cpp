// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/SecretSignatures.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <span>
#include <optional>
#include <vector>

#include "core/holdings/HeadPatterns.h"
#include "core/holdings/LevelDbTable.h"
#include "core/holdings/SecretSettings.h"
#include "core/holdings/SecretStructures.h"
#include "core/holdings/SignInDatabases.h"
#include "core/holdings/SqliteSchema.h"

namespace secret_signatures {
namespace {

constexpr const char* kPrivateKey = "a private key";
constexpr const char* kKeyStore = "a key store";
constexpr const char* kTokenFile = "a token file";

unsigned char byteAt(std::string_view bytes, size_t at) { return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isSpace(char c) { return isBlank(c) || c == '\r' || c == '\n'; }

// Whether only blanks lie between the start of the line holding `at` and `at`.
bool startsLine(std::string_view text, size_t at) {
    while (at > 0 && isBlank(text[at - 1])) --at;
    return at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r';
}

// The first position from `at` that is not one of the spaces (blanks, and line ends where
// `acrossLines`).
size_t skipSpaces(std::string_view text, size_t at, bool acrossLines) {
    while (at < text.size() && (acrossLines ? isSpace(text[at]) : isBlank(text[at]))) ++at;
    return at;
}

// Whether the word met at `at`, `length` long, is a key given a value: YAML's `word:` or JSON's
// `"word": `.
bool isKeyAt(std::string_view text, size_t at, size_t length) {
    const size_t end = at + length;
    if (end < text.size() && text[end] == ':') return at == 0 || !(std::isalnum(byteAt(text, at - 1)) || text[at - 1] == '_');
    if (at == 0 || text[at - 1] != '"' || end >= text.size() || text[end] != '"') return false;
    const size_t colon = skipSpaces(text, end + 1, true);
    return colon < text.size() && text[colon] == ':';
}

bool hasKey(std::string_view text, std::string_view word) {
    for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1))
        if (isKeyAt(text, at, word.size())) return true;
    return false;
}

// --- Text structures --------------------------------------------------------------------------

// A JSON key given a value: a service account's "private_key".
bool givenAValue(std::string_view text, size_t at, size_t length) {
    const size_t colon = skipSpaces(text, at + length, true);
    return colon < text.size() && text[colon] == ':';
}

// A kubeconfig's user key: a YAML or JSON key of that name in a file that lists users (with its
// clusters or without: KUBECONFIG merges a file holding only credentials).
bool kubeconfigUserKey(std::string_view text, size_t at, size_t length) {
    return isKeyAt(text, at, length) && hasKey(text, "users");
}

// An ini assignment of a token or password (".npmrc": `//host/:_authToken = npm_…`, blanks allowed
// around "="), with a value of its own: a reference to the environment ("${NPM_TOKEN}") holds none.
bool assignedAValue(std::string_view text, size_t at, size_t length) {
    if (!(startsLine(text, at) || (at > 0 && text[at - 1] == ':'))) return false;
    size_t next = skipSpaces(text, at + length, false);
    if (next >= text.size() || text[next] != '=') return false;
    next = skipSpaces(text, next + 1, false);
    return next < text.size() && text[next] != '$' && text[next] != '\n' && text[next] != '\r';
}

// The fields of the line of `text` holding `at`, parted by tabs, at most `most` of them.
template <size_t Most>
size_t fieldsOfLine(std::string_view text, size_t at, std::array<std::string_view, Most>& fields) {
    const size_t start = text.rfind('\n', at) == std::string_view::npos ? 0 : text.rfind('\n', at) + 1;
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t count = 0;
    for (size_t from = 0; count < Most;) {
        const size_t tab = line.find('\t', from);
        fields[count++] = line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from);
        if (tab == std::string_view::npos) return count;
        from = tab + 1;
    }
    return Most + 1;  // more fields than any of these lines has
}

// A cookie's line in Netscape's format (met at the tab before its second field): its domain (an
// HttpOnly cookie's marked so), whether it holds for the domain's hosts, its path, whether it is
// sent only over TLS, its expiry in seconds, its name and a value, parted by tabs.
bool cookieLine(std::string_view text, size_t at, size_t) {
    std::array<std::string_view, 7> field;
    if (fieldsOfLine(text, at, field) != 7) return false;
    const auto flag = [](std::string_view f) { return f == "TRUE" || f == "FALSE"; };
    const auto word = [](std::string_view f) {
        return !f.empty() && std::none_of(f.begin(), f.end(), [](char c) { return c == ' ' || static_cast<unsigned char>(c) < 0x20; });
    };
    std::string_view domain = field[0];
    if (domain.starts_with("#HttpOnly_")) domain.remove_prefix(10);
    else if (domain.starts_with('#')) return false;
    return word(domain) && flag(field[1]) && field[2].starts_with('/') && flag(field[3]) && !field[4].empty() &&
           std::all_of(field[4].begin(), field[4].end(), [](char c) { return c >= '0' && c <= '9'; }) && word(field[5]) &&
           !field[6].empty();
}

// age's header after its version line: a recipient's stanza ("-> X25519 …", "-> scrypt …").
bool ageHeader(std::string_view text, size_t at, size_t length) {
    const size_t end = at + length;
    return text.substr(end).starts_with("\n-> ") || text.substr(end).starts_with("\r\n-> ");
}

// A keypair as a JSON array of its 64 bytes and nothing else: each a number from 0 to 255.
bool byteArrayKeypair(std::string_view text, size_t, size_t) {
    size_t at = skipSpaces(text, 0, true);
    if (at >= text.size() || text[at] != '[') return false;
    int count = 0;
    for (++at;;) {
        at = skipSpaces(text, at, true);
        size_t digits = 0;
        int value = 0;
        while (at < text.size() && std::isdigit(byteAt(text, at)) && digits < 4) value = value * 10 + (text[at++] - '0'), ++digits;
        if (digits == 0 || digits > 3 || value > 255 || ++count > 64) return false;
        at = skipSpaces(text, at, true);
        if (at < text.size() && text[at] == ',') {
            ++at;
            continue;
        }
        if (at >= text.size() || text[at] != ']') return false;
        return count == 64 && skipSpaces(text, at + 1, true) == text.size();
    }
}

// A URL carrying its password: `https://user:token@host`. On a line of its own, as Git's credential
// store keeps them one a line, any password is one; in a value anywhere else (pip's and uv's
// `index-url = https://user:token@host/simple`, a remote's URL in a setting) the password is a
// literal secret (secret_settings), not a document's `user:password@host` or a `${TOKEN}`.
bool credentialUrl(std::string_view text, size_t at, size_t length) {
    size_t start = at;
    while (start > 0 && (std::isalnum(byteAt(text, start - 1)) || text[start - 1] == '+' || text[start - 1] == '.' ||
                         text[start - 1] == '-'))
        --start;
    if (start == at || !std::isalpha(byteAt(text, start))) return false;
    const bool ownLine = startsLine(text, start);
    // Anywhere else, the scheme starts a word: "xhttps://" or "a.b://" is none.
    if (!ownLine && start > 0 && (std::isalnum(byteAt(text, start - 1)) || text[start - 1] == '_')) return false;
    size_t p = at + length;
    // Where a URL's user and password end: at a blank, and, inside a value, at its quote.
    const std::string_view valueEnds = ownLine ? std::string_view() : std::string_view("\"'<>`");
    const auto span = [&](std::string_view stops) {
        const size_t from = p;
        while (p < text.size() && !isSpace(text[p]) && stops.find(text[p]) == std::string_view::npos &&
               valueEnds.find(text[p]) == std::string_view::npos)
            ++p;
        return p - from;
    };
    if (span(":/@") == 0 || byteAt(text, p) != ':') return false;
    const size_t password = ++p;
    if (span("/@") == 0 || byteAt(text, p) != '@') return false;
    const std::string_view secret = text.substr(password, p - password);
    ++p;
    if (p >= text.size() || isSpace(text[p])) return false;
    return ownLine || secret_settings::isLiteralSecret(secret);
}

// --- Tokens and keys of a fixed shape ---------------------------------------------------------

// The characters a token's body is written in.
enum class Alphabet { alphanumeric, word, base64url, dotted, hex, letters, bech32 };

bool inAlphabet(Alphabet alphabet, char c) {
    const auto u = static_cast<unsigned char>(c);
    switch (alphabet) {
    case Alphabet::alphanumeric: return std::isalnum(u);
    case Alphabet::word: return std::isalnum(u) || c == '_';
    case Alphabet::base64url: return std::isalnum(u) || c == '_' || c == '-';
    case Alphabet::dotted: return std::isalnum(u) || c == '_' || c == '-' || c == '.';
    case Alphabet::hex: return std::isdigit(u) || (c >= 'a' && c <= 'f');
    case Alphabet::letters: return std::isalpha(u);
    case Alphabet::bech32: return c != 0 && std::strchr("QPZRY9X8GF2TVDW0S3JN54KHCE6MUA7L", c);
    }
    return false;
}

// A token that starts with its service's prefix (met at `at`, `length` long) at the start of a
// word, then at least `Minimum` characters of its alphabet, not one repeated over (a placeholder's
// "ghp_xxxx…" has a handful of distinct characters; a random body has dozens).
template <Alphabet Body, size_t Minimum>
bool prefixedToken(std::string_view text, size_t at, size_t length) {
    if (at > 0 && (std::isalnum(byteAt(text, at - 1)) || text[at - 1] == '_')) return false;
    size_t end = at + length;
    std::array<bool, 128> seen{};
    int distinct = 0;
    while (end < text.size() && inAlphabet(Body, text[end])) {
        if (!seen[size_t(text[end]) & 0x7f]) seen[size_t(text[end]) & 0x7f] = true, ++distinct;
        ++end;
    }
    // A document's example ("ghp_16C7e42F…" in a README's fenced block) shows a token's shape.
    return end - at - length >= Minimum && distinct >= 8 && text.find("```") == std::string_view::npos;
}

// OpenAI's keys (the older `sk-…`, a project's `sk-proj-…`, a service account's, an admin's): after
// "sk-", a body of at least 40 characters of base64url that holds the marker every one carries,
// "T3BlbkFJ" (base64 of "OpenAI").
bool openAiKey(std::string_view text, size_t at, size_t length) {
    if (!prefixedToken<Alphabet::base64url, 40>(text, at, length)) return false;
    size_t end = at + length;
    while (end < text.size() && inAlphabet(Alphabet::base64url, text[end])) ++end;
    return text.substr(at, end - at).find("T3BlbkFJ") != std::string_view::npos;
}

// An AWS access key's ID (`AKIA`, a temporary one's `ASIA`): exactly 16 capitals and digits after
// the prefix, a word of its own; AWS's own documented example ("…EXAMPLE") is none.
bool awsKeyId(std::string_view text, size_t at, size_t length) {
    if (at > 0 && (std::isalnum(byteAt(text, at - 1)) || text[at - 1] == '_')) return false;
    size_t end = at + length;
    while (end < text.size() && (std::isupper(byteAt(text, end)) || std::isdigit(byteAt(text, end)))) ++end;
    if (end - at - length != 16 || (end < text.size() && (std::isalnum(byteAt(text, end)) || text[end] == '_')))
        return false;
    return !text.substr(at, end - at).ends_with("EXAMPLE");
}

// A key met as a setting's own value, not in code: the whole of a JSON string given to a quoted
// key (`"google": "AIza…"`), or the whole value of a setting's line (`GOOGLE_API_KEY=AIza…`). A web
// page's script carries a browser key in its code (`{apiKey:"AIza…"}`), public by design.
template <bool (*Shape)(std::string_view, size_t, size_t)>
bool asSettingValue(std::string_view text, size_t at, size_t length) {
    if (!Shape(text, at, length)) return false;
    size_t end = at + length;
    while (end < text.size() && (std::isalnum(byteAt(text, end)) || text[end] == '_' || text[end] == '-')) ++end;
    size_t before = at;
    const char quote = before > 0 && (text[before - 1] == '"' || text[before - 1] == '\'') ? text[--before] : 0;
    if (quote ? byteAt(text, end) != quote : !(end == text.size() || isSpace(text[end]))) return false;
    while (before > 0 && isBlank(text[before - 1])) --before;
    if (before == 0 || (text[before - 1] != ':' && text[before - 1] != '=')) return false;
    --before;
    while (before > 0 && isBlank(text[before - 1])) --before;
    if (before == 0) return false;
    if (text[before - 1] == '"' || text[before - 1] == '\'') return true;  // a quoted key
    size_t key = before;
    while (key > 0 && (std::isalnum(byteAt(text, key - 1)) || text[key - 1] == '_' || text[key - 1] == '-' || text[key - 1] == '.'))
        --key;
    return key < before && startsLine(text, key);
}

// The rest of the line from `at`.
std::string_view restOfLine(std::string_view text, size_t at) {
    const size_t end = text.find_first_of("\r\n", at);
    return text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
}

// A WireGuard key line: `PrivateKey = ` and a 32-byte key in base64 (43 characters and "=").
bool wireGuardKey(std::string_view text, size_t at, size_t length) {
    std::string_view rest = restOfLine(text, at + length);
    size_t p = 0;
    while (p < rest.size() && isBlank(rest[p])) ++p;
    if (p >= rest.size() || rest[p] != '=') return false;
    ++p;
    while (p < rest.size() && isBlank(rest[p])) ++p;
    const size_t key = p;
    while (p < rest.size() && (std::isalnum(byteAt(rest, p)) || rest[p] == '+' || rest[p] == '/')) ++p;
    if (p - key != 43 || p >= rest.size() || rest[p] != '=') return false;
    ++p;
    while (p < rest.size() && isBlank(rest[p])) ++p;
    return p == rest.size();
}

// minisign's and signify's secret key: its first line says so ("untrusted comment: minisign
// encrypted secret key"); a public key's says "public key".
bool saysSecretKey(std::string_view text, size_t at, size_t length) {
    return restOfLine(text, at + length).find("secret key") != std::string_view::npos;
}

// BorgBackup's key file: "BORG_KEY", the repository's ID in 64 hexadecimal digits, then the key.
bool borgKey(std::string_view text, size_t at, size_t length) {
    size_t end = at + length;
    while (end < text.size() && inAlphabet(Alphabet::hex, text[end])) ++end;
    return end - at - length == 64 && (end == text.size() || isSpace(text[end]));
}

// A netrc entry (".netrc", Emacs's ".authinfo" under any name): `machine <host>`, then its login
// or password, with a literal password (secret_settings) given before the next machine.
bool netrcEntry(std::string_view text, size_t at, size_t length) {
    size_t p = at + length;
    if (p >= text.size() || !isBlank(text[p])) return false;
    p = skipSpaces(text, p, false);
    const size_t host = p;
    while (p < text.size() && !isSpace(text[p])) ++p;
    if (p == host) return false;
    p = skipSpaces(text, p, true);
    const std::string_view next = text.substr(p);
    if (!next.starts_with("login") && !next.starts_with("password")) return false;
    const size_t nextMachine = text.find("machine", p);
    for (size_t word = text.find("password", p); word != std::string_view::npos && word < nextMachine;
         word = text.find("password", word + 1)) {
        if (!isSpace(text[word - 1])) continue;
        size_t value = word + 8;
        if (value >= text.size() || !isBlank(text[value])) continue;
        value = skipSpaces(text, value, false);
        size_t end = value;
        while (end < text.size() && !isSpace(text[end])) ++end;
        if (secret_settings::isLiteralSecret(text.substr(value, end - value))) return true;
    }
    return false;
}


// --- The table ----------------------------------------------------------------------------------

// Every form a secret is met in, one a row: a new form is a new row (and a new recorded file in
// the table of the tests).
constexpr Signature kSignatures[] = {
    // PEM: "-----BEGIN RSA PRIVATE KEY-----", "... EC ...", PKCS#8's plain and encrypted forms,
    // OpenSSH's; alone, after a bundle's certificates, in a VPN profile's <key> or a JSON string.
    {kPrivateKey, Where::anywhere, "PRIVATE KEY-----"},
    {kPrivateKey, Where::anywhere, "PRIVATE KEY BLOCK-----"},  // PGP's armoured secret key
    {kPrivateKey, Where::anywhere, "---- BEGIN SSH2 ENCRYPTED PRIVATE KEY ----"},  // ssh.com's (also unencrypted)
    {kPrivateKey, Where::anywhere, "-----BEGIN OpenVPN Static key"},
    {kPrivateKey, Where::lineStart, "PuTTY-User-Key-File-"},
    {kPrivateKey, Where::anywhere, "\"private_key\"", givenAValue},  // a cloud service account's JSON
    {kPrivateKey, Where::anywhere, "client-key-data", kubeconfigUserKey},
    {kTokenFile, Where::anywhere, "token", kubeconfigUserKey},
    {kTokenFile, Where::anywhere, "_authToken", assignedAValue},
    {kTokenFile, Where::anywhere, "_auth", assignedAValue},
    {kTokenFile, Where::anywhere, "_password", assignedAValue},
    {kTokenFile, Where::anywhere, "://", credentialUrl},
    {kTokenFile, Where::lineStart, "machine", netrcEntry},
    // Keys of a fixed shape, on a line of their own or in a setting: age's (and sops's) identity,
    // WireGuard's interface and pre-shared keys, minisign's and signify's secret keys.
    {kPrivateKey, Where::lineStart, "AGE-SECRET-KEY-1", prefixedToken<Alphabet::bech32, 58>},
    {kPrivateKey, Where::lineStart, "PrivateKey", wireGuardKey},
    {kPrivateKey, Where::lineStart, "PresharedKey", wireGuardKey},
    {kPrivateKey, Where::lineStart, "untrusted comment: ", saysSecretKey},
    {kPrivateKey, Where::lineStart, "BORG_KEY ", borgKey},  // BorgBackup's key file
    // Tokens by their service's prefix, wherever they are written: GitHub's (personal, OAuth, user
    // to server, server to server, refresh, fine-grained), GitLab's (personal, deploy, runner),
    // Hugging Face's, npm's, PyPI's, RubyGems', Docker Hub's, Supabase's, DigitalOcean's,
    // Pulumi's, Vault's, Anthropic's and OpenAI's project keys.
    {kTokenFile, Where::wordStart, "ghp_", prefixedToken<Alphabet::alphanumeric, 36>},
    {kTokenFile, Where::wordStart, "gho_", prefixedToken<Alphabet::alphanumeric, 36>},
    {kTokenFile, Where::wordStart, "ghu_", prefixedToken<Alphabet::alphanumeric, 36>},
    {kTokenFile, Where::wordStart, "ghs_", prefixedToken<Alphabet::alphanumeric, 36>},
    {kTokenFile, Where::wordStart, "ghr_", prefixedToken<Alphabet::alphanumeric, 36>},
    {kTokenFile, Where::wordStart, "github_pat_", prefixedToken<Alphabet::word, 82>},
    {kTokenFile, Where::wordStart, "glpat-", prefixedToken<Alphabet::dotted, 20>},
    {kTokenFile, Where::wordStart, "gldt-", prefixedToken<Alphabet::dotted, 20>},
    {kTokenFile, Where::wordStart, "glrt-", prefixedToken<Alphabet::dotted, 20>},
    {kTokenFile, Where::wordStart, "hf_", prefixedToken<Alphabet::letters, 30>},
    {kTokenFile, Where::wordStart, "npm_", prefixedToken<Alphabet::alphanumeric, 36>},
    {kTokenFile, Where::wordStart, "pypi-AgE", prefixedToken<Alphabet::base64url, 60>},
    {kTokenFile, Where::wordStart, "rubygems_", prefixedToken<Alphabet::hex, 48>},
    {kTokenFile, Where::wordStart, "dckr_pat_", prefixedToken<Alphabet::base64url, 20>},
    {kTokenFile, Where::wordStart, "sbp_", prefixedToken<Alphabet::hex, 40>},
    {kTokenFile, Where::wordStart, "dop_v1_", prefixedToken<Alphabet::hex, 64>},
    {kTokenFile, Where::wordStart, "pul-", prefixedToken<Alphabet::hex, 40>},
    {kTokenFile, Where::wordStart, "hvs.", prefixedToken<Alphabet::base64url, 24>},
    {kTokenFile, Where::wordStart, "sk-ant-", prefixedToken<Alphabet::base64url, 40>},
    {kTokenFile, Where::wordStart, "sk-proj-", prefixedToken<Alphabet::base64url, 40>},
    // API keys of the shapes their vendors document: OpenAI's (every kind, by its marker),
    // OpenRouter's, Google's, Groq's, xAI's, Perplexity's, Replicate's, NVIDIA's, Cerebras',
    // Pinecone's, LangSmith's; Slack's bot, user, app and refresh tokens; Stripe's secret, restricted
    // and webhook keys; AWS's access key IDs; Google's OAuth client secret and access token;
    // SendGrid's, Shopify's, Linear's, Notion's, Sentry's, Postman's, Databricks', Tailscale's,
    // Figma's, Grafana's, New Relic's, Heroku's, PlanetScale's, Doppler's, Netlify's, Fly.io's and
    // Atlassian's tokens.
    {kTokenFile, Where::wordStart, "sk-", openAiKey},
    {kTokenFile, Where::wordStart, "sk-or-v1-", prefixedToken<Alphabet::hex, 64>},
    {kTokenFile, Where::wordStart, "AIza", asSettingValue<prefixedToken<Alphabet::base64url, 35>>},
    {kTokenFile, Where::wordStart, "gsk_", prefixedToken<Alphabet::alphanumeric, 48>},
    {kTokenFile, Where::wordStart, "xai-", prefixedToken<Alphabet::alphanumeric, 64>},
    {kTokenFile, Where::wordStart, "pplx-", prefixedToken<Alphabet::alphanumeric, 40>},
    {kTokenFile, Where::wordStart, "r8_", prefixedToken<Alphabet::alphanumeric, 36>},
    {kTokenFile, Where::wordStart, "nvapi-", prefixedToken<Alphabet::base64url, 60>},
    {kTokenFile, Where::wordStart, "csk-", prefixedToken<Alphabet::alphanumeric, 40>},
    {kTokenFile, Where::wordStart, "pcsk_", prefixedToken<Alphabet::word, 40>},
    {kTokenFile, Where::wordStart, "lsv2_pt_", prefixedToken<Alphabet::word, 40>},
    {kTokenFile, Where::wordStart, "lsv2_sk_", prefixedToken<Alphabet::word, 40>},
    {kTokenFile, Where::wordStart, "xoxb-", prefixedToken<Alphabet::base64url, 30>},
    {kTokenFile, Where::wordStart, "xoxp-", prefixedToken<Alphabet::base64url, 30>},
    {kTokenFile, Where::wordStart, "xoxe.xoxp-", prefixedToken<Alphabet::base64url, 30>},
    {kTokenFile, Where::wordStart, "xoxe-", prefixedToken<Alphabet::base64url, 30>},
    {kTokenFile, Where::wordStart, "xapp-", prefixedToken<Alphabet::base64url, 30>},
    {kTokenFile, Where::wordStart, "sk_live_", prefixedToken<Alphabet::alphanumeric, 24>},
    {kTokenFile, Where::wordStart, "sk_test_", prefixedToken<Alphabet::alphanumeric, 24>},
    {kTokenFile, Where::wordStart, "rk_live_", prefixedToken<Alphabet::alphanumeric, 24>},
    {kTokenFile, Where::wordStart, "whsec_", prefixedToken<Alphabet::alphanumeric, 32>},
    {kTokenFile, Where::wordStart, "AKIA", asSettingValue<awsKeyId>},
    {kTokenFile, Where::wordStart, "ASIA", asSettingValue<awsKeyId>},
    {kTokenFile, Where::wordStart, "GOCSPX-", prefixedToken<Alphabet::base64url, 24>},
    {kTokenFile, Where::wordStart, "ya29.", prefixedToken<Alphabet::dotted, 40>},
    {kTokenFile, Where::wordStart, "SG.", prefixedToken<Alphabet::dotted, 60>},
    {kTokenFile, Where::wordStart, "shpat_", prefixedToken<Alphabet::hex, 32>},
    {kTokenFile, Where::wordStart, "shpss_", prefixedToken<Alphabet::hex, 32>},
    {kTokenFile, Where::wordStart, "lin_api_", prefixedToken<Alphabet::alphanumeric, 40>},
    {kTokenFile, Where::wordStart, "secret_", prefixedToken<Alphabet::alphanumeric, 43>},
    {kTokenFile, Where::wordStart, "ntn_", prefixedToken<Alphabet::alphanumeric, 40>},
    {kTokenFile, Where::wordStart, "sntrys_", prefixedToken<Alphabet::base64url, 60>},
    {kTokenFile, Where::wordStart, "sntryu_", prefixedToken<Alphabet::hex, 64>},
    {kTokenFile, Where::wordStart, "PMAK-", prefixedToken<Alphabet::base64url, 50>},
    {kTokenFile, Where::wordStart, "dapi", prefixedToken<Alphabet::hex, 32>},
    {kTokenFile, Where::wordStart, "tskey-", prefixedToken<Alphabet::base64url, 30>},
    {kTokenFile, Where::wordStart, "figd_", prefixedToken<Alphabet::base64url, 36>},
    {kTokenFile, Where::wordStart, "glsa_", prefixedToken<Alphabet::word, 36>},
    {kTokenFile, Where::wordStart, "glc_", prefixedToken<Alphabet::base64url, 32>},
    {kTokenFile, Where::wordStart, "NRAK-", prefixedToken<Alphabet::alphanumeric, 27>},
    {kTokenFile, Where::wordStart, "HRKU-", prefixedToken<Alphabet::base64url, 30>},
    {kTokenFile, Where::wordStart, "pscale_tkn_", prefixedToken<Alphabet::base64url, 32>},
    {kTokenFile, Where::wordStart, "pscale_pw_", prefixedToken<Alphabet::base64url, 32>},
    {kTokenFile, Where::wordStart, "dp.pt.", prefixedToken<Alphabet::alphanumeric, 40>},
    {kTokenFile, Where::wordStart, "nfp_", prefixedToken<Alphabet::alphanumeric, 36>},
    {kTokenFile, Where::wordStart, "fo1_", prefixedToken<Alphabet::base64url, 40>},
    {kTokenFile, Where::wordStart, "ATATT3", prefixedToken<Alphabet::base64url, 100>},
    // A cookie jar in Netscape's format, with its heading (curl's, wget's, the downloaders') or
    // without (a text browser's): a cookie's line, its flags TRUE or FALSE.
    {kTokenFile, Where::anywhere, "\tTRUE\t", cookieLine},
    {kTokenFile, Where::anywhere, "\tFALSE\t", cookieLine},
    // A file encrypted to a key with age, as gopass and passage keep each password (binary or armoured).
    {kTokenFile, Where::lineStart, "age-encryption.org/v1", ageHeader},
    {kTokenFile, Where::lineStart, "-----BEGIN AGE ENCRYPTED FILE-----"},
    // A keypair saved as a JSON array of its 64 bytes (Solana's `id.json`).
    {kPrivateKey, Where::wholeText, "", byteArrayKeypair},
    // Ansible's encrypted variables.
    {kTokenFile, Where::lineStart, "$ANSIBLE_VAULT;"},
    // Binary forms, each read as the structure it names to the end of what was read
    // (secret_structures). DER: the private key structures; certificates and public keys stay public.
    {kPrivateKey, Where::binaryStart, "\x30", nullptr, secret_structures::traditionalKey},
    {kPrivateKey, Where::binaryStart, "\x30", nullptr, secret_structures::pkcs8Key},
    {kPrivateKey, Where::binaryStart, "\x30", nullptr, secret_structures::encryptedPkcs8Key},
    {kPrivateKey, Where::binaryStart, "\x30", nullptr, secret_structures::sec1Key},
    {kKeyStore, Where::binaryStart, "\x30", nullptr, secret_structures::pkcs12Store},
    // OpenPGP's binary secret key and subkey packets, and a message encrypted to a key.
    {kPrivateKey, Where::binaryStart, "", nullptr, secret_structures::openPgpSecretKey},
    {kTokenFile, Where::binaryStart, "", nullptr, secret_structures::openPgpEncryptedMessage},
    // Key stores by their magic numbers and headers: Java's JKS and JCEKS, KeePass 2 and 1, GNOME's
    // keyring, KDE's wallet.
    {kKeyStore, Where::binaryStart, std::string_view("\xFE\xED\xFE\xED", 4), nullptr, secret_structures::javaKeyStore},
    {kKeyStore, Where::binaryStart, std::string_view("\xCE\xCE\xCE\xCE", 4), nullptr, secret_structures::javaKeyStore},
    {kKeyStore, Where::binaryStart, std::string_view("\x03\xD9\xA2\x9A\x67\xFB\x4B\xB5", 8), nullptr,
     secret_structures::keePass2},
    {kKeyStore, Where::binaryStart, std::string_view("\x03\xD9\xA2\x9A\x65\xFB\x4B\xB5", 8), nullptr,
     secret_structures::keePass1},
    {kKeyStore, Where::binaryStart, std::string_view("GnomeKeyring\n\r\0\n", 16), nullptr, secret_structures::gnomeKeyring},
    {kKeyStore, Where::binaryStart, std::string_view("KWALLET\n\r\0\r\n", 12), nullptr, secret_structures::kdeWallet},
    // Password Safe's database; Tox's profile, sealed or not (a store of the account's secret key).
    {kKeyStore, Where::binaryStart, "PWS3", nullptr, secret_structures::passwordSafe3},
    {kKeyStore, Where::binaryStart, "toxEsave", nullptr, secret_structures::toxEncryptedProfile},
    {kKeyStore, Where::binaryStart, std::string_view("\0\0\0\0\x1F\x1B\xED\x15", 8), nullptr, secret_structures::toxProfile},
    // Last, as it reads the whole text: a setting whose key says secret given a literal value, in
    // JSON, YAML, TOML, INI, properties, .env or XML (secret_settings).
    {kTokenFile, Where::settings, ""},
};

constexpr size_t kRows = std::size(kSignatures);  // not a cut: the number of the table's rows

constexpr bool metAtWordStart(const Signature& signature) {
    return signature.where == Where::lineStart || signature.where == Where::wordStart;
}

// Whether a row is found by its bytes in the text (at the start of a line or a word, or anywhere).
constexpr bool foundInText(const Signature& signature) {
    return metAtWordStart(signature) || signature.where == Where::anywhere;
}

// Every row's bytes met in the text and every literal a setting of a secret holds, compiled into
// one matcher once: a text is passed over once for all of them, and a row's structure is checked
// only where its bytes were met.
struct TextLiterals {
    head_patterns::Matcher matcher;
    std::array<int, kRows> literalOfRow{};  // -1: a row not found by its bytes in the text
    size_t firstOfSettings = 0;             // the settings' literals, to the end
};

TextLiterals compiled() {
    std::vector<head_patterns::Literal> literals;
    std::array<int, kRows> literalOfRow{};
    for (size_t i = 0; i < kRows; ++i) {
        literalOfRow[i] = foundInText(kSignatures[i]) ? int(literals.size()) : -1;
        if (foundInText(kSignatures[i])) literals.push_back({kSignatures[i].bytes, false});
    }
    const size_t firstOfSettings = literals.size();
    for (const head_patterns::Literal& literal : secret_settings::literalsOfSecrets()) literals.push_back(literal);
    return TextLiterals{head_patterns::Matcher(std::move(literals)), literalOfRow, firstOfSettings};
}

const TextLiterals& textLiterals() {
    static const TextLiterals literals = compiled();
    return literals;
}

// Whether the row's bytes, met at the starts `met`, are the row: at the start of a word or a line
// where it says so, with the structure that must go with them.
bool metInText(const Signature& signature, std::string_view text, std::span<const std::uint32_t> met) {
    for (const std::uint32_t at : met) {
        if (metAtWordStart(signature) && at > 0 && (std::isalnum(byteAt(text, at - 1)) || text[at - 1] == '_')) continue;
        if (signature.where == Where::lineStart && !startsLine(text, at)) continue;
        if (!signature.follows || signature.follows(text, at, signature.bytes.size())) return true;
    }
    return false;
}

// Whether a row not found by its bytes in the text (a binary form, or one of the whole text) is met.
bool matches(const Signature& signature, std::string_view bytes, qint64 fileBytes, std::string_view text) {
    if (signature.where == Where::wholeText) return signature.follows(text, 0, 0);
    if (signature.where != Where::binaryStart) return false;  // read by kindsOf
    return bytes.starts_with(signature.bytes) &&
           (!signature.follows || signature.follows(bytes, 0, signature.bytes.size())) &&
           (!signature.holds || signature.holds(bytes, fileBytes));
}

// Whether the bytes look like UTF-16 text without its mark: the first characters all ASCII, each
// with its zero byte on the side of `bigEndian`.
bool looksUtf16(std::string_view bytes, bool bigEndian) {
    const size_t units = std::min<size_t>(bytes.size() / 2, 16);
    if (units < 4) return false;
    for (size_t i = 0; i < units; ++i) {
        const unsigned char high = byteAt(bytes, 2 * i + (bigEndian ? 0 : 1));
        const unsigned char low = byteAt(bytes, 2 * i + (bigEndian ? 1 : 0));
        if (high != 0 || low == 0 || low >= 0x80) return false;
    }
    return true;
}

}  // namespace

Text::Text(std::string_view bytes) : m_view(bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        m_view = bytes.substr(3);
        return;
    }
    bool utf16 = false, bigEndian = false;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        utf16 = true;
        bigEndian = bytes[0] == '\xFE';
        bytes.remove_prefix(2);
    } else if (looksUtf16(bytes, false) || looksUtf16(bytes, true)) {
        utf16 = true;
        bigEndian = bytes[0] == '\0';
    }
    if (!utf16) return;
    // Each character to one byte: ASCII as itself, any other as a byte no form holds.
    m_narrowed.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const unsigned char high = byteAt(bytes, i + (bigEndian ? 0 : 1));
        const unsigned char low = byteAt(bytes, i + (bigEndian ? 1 : 0));
        m_narrowed.push_back(high == 0 && low < 0x80 ? char(low) : '\x7f');
    }
    m_view = m_narrowed;
}

qint64 firstRead(qint64 logicalBytes) { return logicalBytes <= kWholeBytes ? logicalBytes : kHeadBytes; }

bool mayCarryLater(std::string_view head) {
    const Text text(head);
    const std::string_view view = text.view();
    return view.find("-----BEGIN ") != std::string_view::npos || hasKey(view, "clusters") || hasKey(view, "users") ||
           hasKey(view, "apiVersion");
}

const char* binaryKindOf(std::string_view bytes, qint64 fileBytes) {
    for (const Signature& signature : kSignatures)
        if (signature.where == Where::binaryStart && matches(signature, bytes, fileBytes, {})) return signature.kind;
    return nullptr;
}

namespace {

// What a database's structure says: a SQLite database by the tables and columns its schema
// creates (its text is the program's data, judged by no setting's rule), a LevelDB table (read
// whole) by each web storage entry it holds.
std::optional<Kinds> kindsOfDatabase(std::string_view bytes, qint64 fileBytes) {
    if (sqlite_schema::isSqlite(bytes)) {
        const char* kind = sign_in_databases::kindOfSchema(bytes);
        return Kinds{kind, kind};
    }
    if (!leveldb_table::isTable(bytes, fileBytes)) return std::nullopt;
    secret_settings::Holds most = secret_settings::Holds::nothing;
    leveldb_table::anyEntry(bytes, [&](std::string_view key, std::string_view value) {
        most = std::max(most, secret_settings::webStorageEntryHolds(key, value));
        return most == secret_settings::Holds::secret;
    });
    if (most == secret_settings::Holds::secret) return Kinds{kTokenFile, kTokenFile};
    return Kinds{nullptr, most == secret_settings::Holds::secretInSettings ? kTokenFile : nullptr};
}

}  // namespace

namespace {

// The rows in order, each met where its bytes were found: by the one pass (`onePass`), or by each
// row's own search with the settings always read.
Kinds kindsFound(std::string_view bytes, qint64 fileBytes, bool onePass) {
    if (const std::optional<Kinds> database = kindsOfDatabase(bytes, fileBytes)) return *database;
    const Text text(bytes);
    const TextLiterals& literals = textLiterals();
    const head_patterns::Met met =
        onePass ? literals.matcher.scan(text.view()) : literals.matcher.searchEachAlone(text.view());
    for (size_t i = 0; i < kRows; ++i) {
        const Signature& signature = kSignatures[i];
        if (signature.where == Where::settings) {
            // A text holding no word of a secret's setting holds no such setting: not parsed.
            if (onePass && !met.anyIn(literals.firstOfSettings, literals.matcher.size())) continue;
            switch (secret_settings::namedSecretIn(text.view())) {
            case secret_settings::Holds::secret: return {signature.kind, signature.kind};
            case secret_settings::Holds::secretInSettings: return {nullptr, signature.kind};
            case secret_settings::Holds::nothing: break;
            }
        } else if (foundInText(signature)) {
            if (metInText(signature, text.view(), met.startsOf(size_t(literals.literalOfRow[i]))))
                return {signature.kind, signature.kind};
        } else if (matches(signature, bytes, fileBytes, text.view())) {
            return {signature.kind, signature.kind};
        }
    }
    return {};
}

}  // namespace

Kinds kindsOf(std::string_view bytes, qint64 fileBytes) { return kindsFound(bytes, fileBytes, true); }

Kinds kindsOfEachRowAlone(std::string_view bytes, qint64 fileBytes) { return kindsFound(bytes, fileBytes, false); }

const char* kindOf(std::string_view bytes, qint64 fileBytes) { return kindsOf(bytes, fileBytes).anywhere; }

const char* kindOf(std::string_view bytes) { return kindOf(bytes, qint64(bytes.size())); }

}  // namespace secret_signatures
