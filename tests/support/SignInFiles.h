// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tools a Linux user signs in with and where each keeps its key, token or password by default,
// each with one file recorded under tests/core/fixtures/sign-ins in the form the tool writes it
// (made-up values): hosting CLIs, AI coding assistants in every editor, cloud CLIs, container and
// package registries, a VPN, encryption tools, password managers, database clients and
// infrastructure tools. Each with what a list says a folder holding it holds.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace testenv {

struct SignInFile {
    QString tool;       // "GitHub CLI (gh)"
    QString sortOfTool; // "hosting CLI"
    QString place;      // where the tool keeps it by default, below the home: ".config/gh/hosts.yml"
    QString recorded;   // below tests/core/fixtures/sign-ins: "gh/hosts.yml"
    QString kind;       // "a token file"

    // The file's name, as the tool names it.
    QString name() const { return recorded.section('/', -1); }
    QByteArray content() const {
        QFile file(QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/core/fixtures/sign-ins/") + recorded);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A folder name of its own for the tool: "gh", "copilot-intellij".
    QString slug() const { return recorded.section('/', 0, 0); }
};

inline const QList<SignInFile>& signInFiles() {
    static const QList<SignInFile> files{
        {"GitHub CLI (gh)", "hosting CLI", ".config/gh/hosts.yml", "gh/hosts.yml", "a token file"},
        {"GitLab CLI (glab)", "hosting CLI", ".config/glab-cli/config.yml", "glab/config.yml", "a token file"},
        {"Gitea and Forgejo CLI (tea)", "hosting CLI", ".config/tea/config.yml", "tea/config.yml", "a token file"},
        {"hub", "hosting CLI", ".config/hub", "hub/hub", "a token file"},
        {"Git's credential store", "hosting CLI", ".git-credentials", "git-credential-store/.git-credentials", "a token file"},
        {"GitHub Copilot for JetBrains IDEs", "AI coding assistant", ".config/github-copilot/intellij/mcp.json", "copilot-intellij/mcp.json", "a token file"},
        {"GitHub Copilot for Vim and Neovim", "AI coding assistant", ".config/github-copilot/apps.json", "copilot-vim/apps.json", "a token file"},
        {"Codeium for Neovim", "AI coding assistant", ".cache/nvim/codeium/config.json", "codeium-nvim/config.json", "a token file"},
        {"Continue (VS Code, JetBrains)", "AI coding assistant", ".continue/config.yaml", "continue/config.yaml", "a token file"},
        {"Claude Code", "AI coding assistant", ".claude/.credentials.json", "claude-code/.credentials.json", "a token file"},
        {"OpenAI Codex CLI", "AI coding assistant", ".codex/auth.json", "codex/auth.json", "a token file"},
        {"Gemini CLI", "AI coding assistant", ".gemini/oauth_creds.json", "gemini-cli/oauth_creds.json", "a token file"},
        {"Aider", "AI coding assistant", ".aider.conf.yml", "aider/.aider.conf.yml", "a token file"},
        {"Cline (VS Code)", "AI coding assistant", ".config/Code/User/globalStorage/saoudrizwan.claude-dev/settings/cline_mcp_settings.json", "cline/cline_mcp_settings.json", "a token file"},
        {"Cursor", "AI coding assistant", ".cursor/mcp.json", "cursor/mcp.json", "a token file"},
        {"AWS CLI", "cloud CLI", ".aws/credentials", "aws-cli/credentials", "a token file"},
        {"AWS IAM Identity Center (SSO) and Amazon Q", "cloud CLI", ".aws/sso/cache/9a1b6e8f0c2d4e6f8a0b2c4d6e8f0a1b2c3d4e5f.json", "aws-sso/9a1b6e8f0c2d4e6f8a0b2c4d6e8f0a1b2c3d4e5f.json", "a token file"},
        {"Google Cloud CLI", "cloud CLI", ".config/gcloud/application_default_credentials.json", "gcloud/application_default_credentials.json", "a token file"},
        {"Azure CLI", "cloud CLI", ".azure/msal_token_cache.json", "azure-cli/msal_token_cache.json", "a token file"},
        {"DigitalOcean CLI (doctl)", "cloud CLI", ".config/doctl/config.yaml", "doctl/config.yaml", "a token file"},
        {"Hetzner Cloud CLI (hcloud)", "cloud CLI", ".config/hcloud/cli.toml", "hcloud/cli.toml", "a token file"},
        {"Linode CLI", "cloud CLI", ".config/linode-cli", "linode-cli/linode-cli", "a token file"},
        {"Scaleway CLI", "cloud CLI", ".config/scw/config.yaml", "scaleway/config.yaml", "a token file"},
        {"Fly.io CLI (flyctl)", "cloud CLI", ".fly/config.yml", "flyctl/config.yml", "a token file"},
        {"Vercel CLI", "cloud CLI", ".local/share/com.vercel.cli/auth.json", "vercel/auth.json", "a token file"},
        {"Netlify CLI", "cloud CLI", ".config/netlify/config.json", "netlify/config.json", "a token file"},
        {"Cloudflare Wrangler", "cloud CLI", ".config/.wrangler/config/default.toml", "wrangler/default.toml", "a token file"},
        {"Heroku CLI", "cloud CLI", ".netrc", "heroku/.netrc", "a token file"},
        {"Docker", "container registry", ".docker/config.json", "docker/config.json", "a token file"},
        {"Podman, Buildah and Skopeo", "container registry", ".config/containers/auth.json", "podman/auth.json", "a token file"},
        {"Helm (OCI registries)", "container registry", ".config/helm/registry/config.json", "helm/config.json", "a token file"},
        {"npm", "package registry", ".npmrc", "npm/.npmrc", "a token file"},
        {"Yarn (Berry)", "package registry", ".yarnrc.yml", "yarn-berry/.yarnrc.yml", "a token file"},
        {"twine (PyPI)", "package registry", ".pypirc", "twine/.pypirc", "a token file"},
        {"Cargo (crates.io)", "package registry", ".cargo/credentials.toml", "cargo/credentials.toml", "a token file"},
        {"RubyGems", "package registry", ".gem/credentials", "rubygems/credentials", "a token file"},
        {"Maven", "package registry", ".m2/settings.xml", "maven/settings.xml", "a token file"},
        {"Gradle", "package registry", ".gradle/gradle.properties", "gradle/gradle.properties", "a token file"},
        {"Composer (Packagist)", "package registry", ".config/composer/auth.json", "composer/auth.json", "a token file"},
        {"Dart and Flutter pub", "package registry", ".config/dart/pub-tokens.json", "dart-pub/pub-tokens.json", "a token file"},
        {"Poetry", "package registry", ".config/pypoetry/auth.toml", "poetry/auth.toml", "a token file"},
        {"WireGuard", "VPN", "wg0.conf (a copy of /etc/wireguard/wg0.conf)", "wireguard/wg0.conf", "a private key"},
        {"age and sops", "encryption tool", ".config/sops/age/keys.txt", "sops-age/keys.txt", "a private key"},
        {"minisign", "encryption tool", ".minisign/minisign.key", "minisign/minisign.key", "a private key"},
        {"Ansible Vault", "encryption tool", "group_vars/all/vault.yml (in a project)", "ansible-vault/vault.yml", "a token file"},
        {"KeePassXC", "password manager", "Passwords.kdbx", "keepassxc/Passwords.kdbx", "a key store"},
        {"pass", "password manager", ".password-store/work.gpg", "pass/work.gpg", "a token file"},
        {"Bitwarden CLI", "password manager", ".config/Bitwarden CLI/data.json", "bitwarden-cli/data.json", "a token file"},
        {"GNOME Keyring", "password manager", ".local/share/keyrings/login.keyring", "gnome-keyring/login.keyring", "a key store"},
        {"KWallet", "password manager", ".local/share/kwalletd/kdewallet.kwl", "kwallet/kdewallet.kwl", "a key store"},
        {"1Password CLI", "password manager", ".config/op/config", "1password-cli/config", "a token file"},
        {"Snowflake connectors", "database client", ".cache/snowflake/credential_cache_v1.json", "snowflake/credential_cache_v1.json", "a token file"},
        {"MySQL and MariaDB clients", "database client", ".my.cnf", "mysql/.my.cnf", "a token file"},
        {"SnowSQL", "database client", ".snowsql/config", "snowsql/config", "a token file"},
        {"ClickHouse client", "database client", ".clickhouse-client/config.xml", "clickhouse-client/config.xml", "a token file"},
        {"Terraform", "infrastructure tool", ".terraform.d/credentials.tfrc.json", "terraform/credentials.tfrc.json", "a token file"},
        {"Pulumi", "infrastructure tool", ".pulumi/credentials.json", "pulumi/credentials.json", "a token file"},
        {"HashiCorp Vault", "infrastructure tool", ".vault-token", "vault/.vault-token", "a token file"},
        {"Argo CD", "infrastructure tool", ".config/argocd/config", "argocd/config", "a token file"},
        {"Supabase CLI", "infrastructure tool", ".supabase/access-token", "supabase/access-token", "a token file"},
    };
    return files;
}

// Cache content users clean, recorded under tests/core/fixtures/cache-corpus, one folder a cache:
// a package manager's unpacked sources (code, documents, schemas and CI settings that mention
// tokens and passwords), compiled build caches, a browser's cache of scripts, pages and API
// answers, editors' logs and indexes, a model's tokenizer settings. None holds a secret.
inline QString cacheCorpus() { return QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/core/fixtures/cache-corpus"); }

}  // namespace testenv
