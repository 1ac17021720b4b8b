// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tools a Linux user signs in with and where each keeps its key, token or password by default,
// each with one file recorded under tests/core/holdings/fixtures/sign-ins in the form the tool writes it
// (made-up values): hosting CLIs, AI coding assistants in every editor, cloud CLIs, container and
// package registries, a VPN, encryption tools, password managers, database clients and
// infrastructure tools; mail, chat, sync, remote desktop and file transfer clients, browsers'
// password stores, AI and API CLIs and editors' plug-ins. Each with what a list says a folder
// holding it holds.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace testenv {

struct SignInFile {
    QString tool;       // "GitHub CLI (gh)"
    QString sortOfTool; // "hosting CLI"
    QString place;      // where the tool keeps it by default, below the home: ".config/gh/hosts.yml"
    QString recorded;   // below tests/core/holdings/fixtures/sign-ins: "gh/hosts.yml"
    QString kind;       // "a token file"
    // How the file is known: by its bytes, in any folder and under any name; by its own name (a
    // password store whose bytes are a database's or encrypted), with the structure its bytes must
    // hold where it has one (a wrapped passphrase, a login's two lines); by its bytes only in the
    // program's own settings or data folder (a random literal under a key such as "key", a short
    // password), while a cache holding the same is cleaned; or by its own name only there (a VNC
    // server's "passwd", a sync tool's "session").
    enum class KnownBy { bytes, name, place, nameInPlace };
    KnownBy knownBy = KnownBy::bytes;

    // The file's name, as the tool names it.
    QString name() const { return recorded.section('/', -1); }
    QByteArray content() const {
        QFile file(QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/core/holdings/fixtures/sign-ins/") + recorded);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A folder name of its own for the tool: "gh", "copilot-intellij".
    QString slug() const { return recorded.section('/', 0, 0); }
    // The program's own folder that holds it, below the home, where an orphan search offers it
    // whole: ".config/rclone", ".local/share/remmina", ".var/app/org.mozilla.firefox", ".kaggle";
    // empty for a file kept in the home itself or outside it.
    QString programFolder() const {
        const QStringList names = place.split('/');
        if (place.contains('(')) return {};  // "wg0.conf (a copy of /etc/wireguard/wg0.conf)"
        qsizetype depth = 1;
        if (names[0] == ".config") depth = 2;
        else if (names[0] == ".local" && names.value(1) == "share") depth = 3;
        else if (names[0] == ".var" && names.value(1) == "app") depth = 3;
        else if (!names[0].startsWith('.')) return {};
        if (names.size() <= depth) return {};
        return names.mid(0, depth).join('/');
    }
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
        {"Mozilla Thunderbird", "mail client", ".thunderbird/x8k2m4qa.default-release/logins.json", "thunderbird/logins.json", "a token file"},
        {"Mozilla Thunderbird (key database)", "mail client", ".thunderbird/x8k2m4qa.default-release/key4.db", "thunderbird-keys/key4.db", "a key store", SignInFile::KnownBy::name},
        {"Claws Mail", "mail client", ".claws-mail/passwordstorerc", "claws-mail/passwordstorerc", "a token file", SignInFile::KnownBy::name},
        {"NeoMutt", "mail client", ".config/neomutt/neomuttrc", "neomutt/neomuttrc", "a token file"},
        {"aerc", "mail client", ".config/aerc/accounts.conf", "aerc/accounts.conf", "a token file"},
        {"msmtp", "mail client", ".config/msmtp/config", "msmtp/config", "a token file"},
        {"isync (mbsync)", "mail client", ".mbsyncrc", "mbsync/.mbsyncrc", "a token file"},
        {"OfflineIMAP", "mail client", ".offlineimaprc", "offlineimap/.offlineimaprc", "a token file"},
        {"getmail", "mail client", ".config/getmail/getmailrc", "getmail/getmailrc", "a token file"},
        {"Sylpheed", "mail client", ".sylpheed-2.0/accountrc", "sylpheed/accountrc", "a token file"},
        {"lieer (Gmail)", "mail client", "Mail/gmail/.credentials.gmailieer.json", "lieer/.credentials.gmailieer.json", "a token file"},
        {"Pidgin", "chat client", ".purple/accounts.xml", "pidgin/accounts.xml", "a token file"},
        {"irssi", "chat client", ".irssi/config", "irssi/config", "a token file"},
        {"WeeChat", "chat client", ".config/weechat/irc.conf", "weechat/irc.conf", "a token file"},
        {"Profanity", "chat client", ".local/share/profanity/accounts", "profanity/accounts", "a token file"},
        {"Signal Desktop", "chat client", ".config/Signal/config.json", "signal-desktop/config.json", "a token file", SignInFile::KnownBy::place},
        {"Discord", "chat client", ".config/discord/Local Storage/leveldb/000003.log", "discord/000003.log", "a token file"},
        {"Element", "chat client", ".config/Element/Local Storage/leveldb/000005.log", "element-desktop/000005.log", "a token file"},
        {"Telegram Desktop", "chat client", ".local/share/TelegramDesktop/tdata/key_datas", "telegram-desktop/key_datas", "a key store", SignInFile::KnownBy::name},
        {"Newsboat (Tiny Tiny RSS)", "feed reader", ".newsboat/config", "newsboat/config", "a token file"},
        {"rclone (Google Drive)", "sync client", ".config/rclone/rclone.conf", "rclone-drive/rclone.conf", "a token file"},
        {"rclone (SFTP)", "sync client", ".config/rclone/rclone.conf", "rclone-sftp/rclone.conf", "a token file"},
        {"Syncthing", "sync client", ".local/state/syncthing/config.xml", "syncthing/config.xml", "a token file"},
        {"s3cmd", "cloud CLI", ".s3cfg", "s3cmd/.s3cfg", "a token file"},
        {"MinIO Client (mc)", "cloud CLI", ".mc/config.json", "minio-mc/config.json", "a token file"},
        {"vdirsyncer", "calendar sync", ".config/vdirsyncer/config", "vdirsyncer/config", "a token file"},
        {"BorgBackup", "backup tool", ".config/borg/keys/home_me_backup", "borg/home_me_backup", "a private key"},
        {"Joplin", "notes sync", ".config/joplin-desktop/settings.json", "joplin/settings.json", "a token file"},
        {"FileZilla", "file transfer", ".config/filezilla/sitemanager.xml", "filezilla/sitemanager.xml", "a token file"},
        {"Remmina", "remote desktop", ".local/share/remmina/group_rdp_work_10-0-0-5.remmina", "remmina/group_rdp_work_10-0-0-5.remmina", "a token file"},
        {"lftp", "file transfer", ".local/share/lftp/bookmarks", "lftp/bookmarks", "a token file"},
        {"Transmission", "file transfer", ".config/transmission/settings.json", "transmission/settings.json", "a token file"},
        {"yt-dlp", "media client", ".config/yt-dlp/config", "yt-dlp/config", "a token file"},
        {"spotifyd", "media client", ".config/spotifyd/spotifyd.conf", "spotifyd/spotifyd.conf", "a token file"},
        {"Mozilla Firefox (saved logins)", "web browser", ".mozilla/firefox/ab12.default-release/logins.json", "firefox/logins.json", "a token file"},
        {"Mozilla Firefox (Flatpak, key database)", "web browser", ".var/app/org.mozilla.firefox/.mozilla/firefox/ef56.default-release/key4.db", "firefox-flatpak/key4.db", "a key store", SignInFile::KnownBy::name},
        {"Google Chrome (saved logins)", "web browser", ".config/google-chrome/Default/Login Data", "google-chrome/Login Data", "a token file", SignInFile::KnownBy::name},
        {"Brave (saved logins)", "web browser", ".config/BraveSoftware/Brave-Browser/Default/Login Data For Account", "brave/Login Data For Account", "a token file", SignInFile::KnownBy::name},
        {"LLM (datasette)", "AI CLI", ".config/io.datasette.llm/keys.json", "llm/keys.json", "a token file"},
        {"aichat", "AI CLI", ".config/aichat/config.yaml", "aichat/config.yaml", "a token file"},
        {"Shell GPT (sgpt)", "AI CLI", ".config/shell_gpt/.sgptrc", "shell-gpt/.sgptrc", "a token file"},
        {"mods", "AI CLI", ".config/mods/mods.yml", "mods/mods.yml", "a token file"},
        {"Goose", "AI CLI", ".config/goose/secrets.yaml", "goose/secrets.yaml", "a token file"},
        {"OpenCode", "AI coding assistant", ".local/share/opencode/auth.json", "opencode/auth.json", "a token file"},
        {"Zed (MCP server)", "editor", ".config/zed/settings.json", "zed/settings.json", "a token file"},
        {"Roo Code (VS Code)", "AI coding assistant", ".config/Code/User/globalStorage/rooveterinaryinc.roo-cline/settings/mcp_settings.json", "roo-code/mcp_settings.json", "a token file"},
        {"Windsurf (MCP server)", "AI coding assistant", ".codeium/windsurf/mcp_config.json", "windsurf/mcp_config.json", "a token file"},
        {"Continue (YAML MCP server)", "AI coding assistant", ".continue/mcpServers/github.yaml", "continue-mcp/github.yaml", "a token file"},
        {"WakaTime (editor plug-ins)", "editor plug-in", ".wakatime.cfg", "wakatime/.wakatime.cfg", "a token file"},
        {"Kaggle API", "API CLI", ".kaggle/kaggle.json", "kaggle/kaggle.json", "a token file", SignInFile::KnownBy::place},
        {"Stripe CLI", "API CLI", ".config/stripe/config.toml", "stripe/config.toml", "a token file"},
        {"Slack CLI", "API CLI", ".slack/credentials.json", "slack-cli/credentials.json", "a token file"},
        {"ngrok", "API CLI", ".config/ngrok/ngrok.yml", "ngrok/ngrok.yml", "a token file"},
        {"Firebase CLI", "cloud CLI", ".config/configstore/firebase-tools.json", "firebase/firebase-tools.json", "a token file"},
        {"IBM Cloud CLI", "cloud CLI", ".bluemix/config.json", "ibmcloud/config.json", "a token file"},
        {"Alibaba Cloud CLI", "cloud CLI", ".aliyun/config.json", "aliyun/config.json", "a token file"},
        {"OVHcloud API", "cloud CLI", ".ovh.conf", "ovh/.ovh.conf", "a token file"},
        {"Exoscale CLI", "cloud CLI", ".config/exoscale/exoscale.toml", "exoscale/exoscale.toml", "a token file"},
        {"Oracle Cloud CLI (API key)", "cloud CLI", ".oci/oci_api_key.pem", "oci/oci_api_key.pem", "a private key"},
        {"Databricks CLI", "cloud CLI", ".databrickscfg", "databricks/.databrickscfg", "a token file"},
        {"Sentry CLI", "API CLI", ".sentryclirc", "sentry-cli/.sentryclirc", "a token file"},
        {"CircleCI CLI", "CI CLI", ".circleci/cli.yml", "circleci/cli.yml", "a token file"},
        {"Doppler CLI", "secrets CLI", ".doppler/.doppler.yaml", "doppler/.doppler.yaml", "a token file"},
        {"Android Debug Bridge (adb)", "developer tool", ".android/adbkey", "adb/adbkey", "a private key"},
        {"JetBrains IDEs (KeePass password store)", "editor", ".config/JetBrains/IntelliJIdea2024.1/c.kdbx", "jetbrains/c.kdbx", "a key store"},
        {"DBeaver", "database client", ".local/share/DBeaverData/workspace6/General/.dbeaver/credentials-config.json", "dbeaver/credentials-config.json", "a token file", SignInFile::KnownBy::name},
        {"Jupyter Server", "developer tool", ".jupyter/jupyter_server_config.json", "jupyter/jupyter_server_config.json", "a token file"},
        {"pip (private index)", "package registry", ".config/pip/pip.conf", "pip/pip.conf", "a token file"},
        {"uv (private index)", "package registry", ".config/uv/uv.toml", "uv/uv.toml", "a token file"},
        {"conda", "package registry", ".condarc", "conda/.condarc", "a token file"},
        {"NuGet", "package registry", ".nuget/NuGet/NuGet.Config", "nuget/NuGet.Config", "a token file"},
        {"Bun", "package registry", ".bunfig.toml", "bun/.bunfig.toml", "a token file"},
        {"sbt", "package registry", ".sbt/.credentials", "sbt/.credentials", "a token file"},
        {"Ansible Galaxy", "package registry", ".ansible/galaxy_token", "ansible-galaxy/galaxy_token", "a token file"},
        {"JFrog CLI", "package registry", ".jfrog/jfrog-cli.conf.v6", "jfrog/jfrog-cli.conf.v6", "a token file"},
        // Each written by the program itself: vncpasswd, age-keygen, google-authenticator, WeeChat.
        {"TigerVNC (vncpasswd)", "remote desktop", ".vnc/passwd", "tigervnc/passwd", "a token file", SignInFile::KnownBy::nameInPlace},
        {"passage (age identities)", "password manager", ".passage/identities", "passage/identities", "a private key"},
        {"google-authenticator (PAM)", "one-time passwords", ".google_authenticator", "google-authenticator/.google_authenticator", "a token file", SignInFile::KnownBy::name},
        {"WeeChat (SASL and server passwords)", "chat client", ".config/weechat/irc.conf", "weechat-sasl/irc.conf", "a token file", SignInFile::KnownBy::place},
        // From each program's documentation, with made-up values.
        {"Kopia", "backup tool", ".config/kopia/repository.config.kopia-password", "kopia/repository.config.kopia-password", "a token file", SignInFile::KnownBy::nameInPlace},
        {"HexChat", "chat client", ".config/hexchat/servlist.conf", "hexchat/servlist.conf", "a token file", SignInFile::KnownBy::place},
        {"catgirl", "chat client", ".config/catgirl/libera", "catgirl/libera", "a token file"},
        {"senpai", "chat client", ".config/senpai/senpai.scfg", "senpai/senpai.scfg", "a token file", SignInFile::KnownBy::place},
        {"Quassel IRC (client)", "chat client", ".config/quassel-irc.org/quasselclient.conf", "quassel/quasselclient.conf", "a token file"},
        {"Poezio", "chat client", ".config/poezio/poezio.cfg", "poezio/poezio.cfg", "a token file"},
        {"mcabber", "chat client", ".mcabber/mcabberrc", "mcabber/mcabberrc", "a token file"},
        {"Chatterino", "chat client", ".local/share/chatterino/Settings/settings.json", "chatterino/settings.json", "a token file"},
        {"qTox", "chat client", ".config/tox/ana.tox", "qtox/ana.tox", "a key store"},
        {"Toxic", "chat client", ".config/tox/toxic_profile.tox", "toxic/toxic_profile.tox", "a key store"},
        {"gomuks (end-to-end keys in its cache)", "chat client", ".cache/gomuks/crypto.db", "gomuks/crypto.db", "a key store"},
        {"Fractal (Matrix crypto store)", "chat client", ".local/share/fractal/ana/matrix-sdk-crypto.sqlite3", "fractal/matrix-sdk-crypto.sqlite3", "a token file"},
        {"Mumble", "voice chat", ".local/share/Mumble/Mumble/mumble.sqlite", "mumble/mumble.sqlite", "a key store"},
        {"Linphone", "SIP client", ".config/linphone/linphonerc", "linphone/linphonerc", "a token file"},
        {"baresip", "SIP client", ".baresip/accounts", "baresip/accounts", "a token file"},
        {"Maven (master password)", "package registry", ".m2/settings-security.xml", "maven-security/settings-security.xml", "a token file"},
        {"qBittorrent (Web UI)", "file transfer", ".config/qBittorrent/qBittorrent.conf", "qbittorrent/qBittorrent.conf", "a token file"},
        {"Transmission Remote GTK", "file transfer", ".config/transmission-remote-gtk/config.json", "transmission-remote-gtk/config.json", "a token file"},
        {"Deluge", "file transfer", ".config/deluge/auth", "deluge/auth", "a token file", SignInFile::KnownBy::nameInPlace},
        {"Electrum", "wallet", ".electrum/wallets/default_wallet", "electrum/default_wallet", "a token file"},
        {"Bitcoin Core", "wallet", ".bitcoin/wallet.dat", "bitcoin-core/wallet.dat", "a key store", SignInFile::KnownBy::name},
        {"Password Safe", "password manager", ".pwsafe/pwsafe.psafe3", "password-safe/pwsafe.psafe3", "a key store"},
        {"Vorta", "backup tool", ".local/share/Vorta/settings.db", "vorta/settings.db", "a key store"},
        {"Seafile", "sync client", "Seafile/.seafile-data/accounts.db", "seafile/accounts.db", "a key store"},
        {"MEGAcmd", "sync client", ".megaCmd/session", "megacmd/session", "a token file", SignInFile::KnownBy::nameInPlace},
        {"davfs2", "cloud storage", ".davfs2/secrets", "davfs2/secrets", "a token file", SignInFile::KnownBy::nameInPlace},
        {"s3fs-fuse", "cloud storage", ".passwd-s3fs", "s3fs/.passwd-s3fs", "a token file", SignInFile::KnownBy::name},
        {"cifs-utils (credentials file)", "file sharing", ".smbcredentials", "cifs-utils/.smbcredentials", "a token file"},
        {"Streamlink", "media client", ".config/streamlink/config", "streamlink/config", "a token file"},
        {"spotify-player", "media client", ".cache/spotify-player/credentials.json", "spotify-player/credentials.json", "a token file"},
        {"Kodi", "media center", ".kodi/userdata/passwords.xml", "kodi/passwords.xml", "a token file"},
        {"OBS Studio", "streaming tool", ".config/obs-studio/basic/profiles/Untitled/service.json", "obs-studio/service.json", "a token file", SignInFile::KnownBy::place},
        {"Prism Launcher", "game launcher", ".local/share/PrismLauncher/accounts.json", "prism-launcher/accounts.json", "a token file"},
        {"toot", "Mastodon client", ".config/toot/config.json", "toot/config.json", "a token file"},
        {"tut", "Mastodon client", ".config/tut/accounts.toml", "tut-mastodon/accounts.toml", "a token file"},
        {"Himalaya", "mail client", ".config/himalaya/config.toml", "himalaya/config.toml", "a token file"},
        {"mpop", "mail client", ".mpoprc", "mpop/.mpoprc", "a token file"},
        {"calcurse (CalDAV sync)", "calendar sync", ".config/calcurse/caldav/config", "calcurse-caldav/config", "a token file"},
        // Written by LevelDB itself (Snappy-compressed blocks), in the form Chromium's web storage
        // keeps a page's values once its log is compacted into a table.
        {"Slack (desktop)", "chat client", ".config/Slack/Local Storage/leveldb/000005.ldb", "slack-desktop/000005.ldb", "a token file"},
        // Written by each program itself: FileZilla's recent servers (a quick connection), Lynx's
        // cookies (no heading), eCryptfs's wrapped passphrase, age's encrypted entries as passage
        // and gopass keep them, Enpass's vault as SQLCipher writes it.
        {"FileZilla (recent servers)", "file transfer", ".config/filezilla/recentservers.xml", "filezilla-recent/recentservers.xml", "a token file"},
        {"Lynx", "web browser", ".lynx_cookies", "lynx/.lynx_cookies", "a token file"},
        {"eCryptfs (wrapped passphrase)", "encryption tool", ".ecryptfs/wrapped-passphrase", "ecryptfs/wrapped-passphrase", "a key store", SignInFile::KnownBy::name},
        {"passage (password store)", "password manager", ".passage/store/work.age", "passage-store/work.age", "a token file"},
        {"gopass (age store, armoured)", "password manager", ".local/share/gopass/stores/root/mail.age", "gopass/mail.age", "a token file"},
        {"Enpass", "password manager", "Documents/Enpass/Vaults/primary/vault.enpassdb", "enpass/vault.enpassdb", "a key store", SignInFile::KnownBy::name},
        // From each program's documentation, with made-up values: a Lua table's password, a short
        // shell export, OpenVPN's two-line file and its inline form, a keypair as 64 bytes, TDLib's
        // session.
        {"imapfilter", "mail filter", ".imapfilter/config.lua", "imapfilter/config.lua", "a token file"},
        {"direnv (a project's .envrc)", "shell environment", "code/site/.envrc (in a project)", "direnv/.envrc", "a token file"},
        {"OpenVPN (auth-user-pass file)", "VPN", ".config/openvpn/auth.txt", "openvpn/auth.txt", "a token file", SignInFile::KnownBy::name},
        {"OpenVPN (inline auth-user-pass)", "VPN", ".config/openvpn/work.ovpn", "openvpn-inline/work.ovpn", "a token file"},
        {"Solana CLI", "wallet", ".config/solana/id.json", "solana/id.json", "a private key"},
        {"Telegrand (TDLib's session)", "chat client", ".local/share/telegrand/db0/td.binlog", "telegrand/td.binlog", "a token file", SignInFile::KnownBy::name},
    };
    return files;
}

// Cache content users clean, recorded under tests/core/holdings/fixtures/cache-corpus, one folder a cache:
// a package manager's unpacked sources (code, documents, schemas and CI settings that mention
// tokens and passwords), compiled build caches, a browser's cache of scripts, pages and API
// answers, editors' logs and indexes, a model's tokenizer settings. None holds a secret.
inline QString cacheCorpus() { return QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/core/holdings/fixtures/cache-corpus"); }

}  // namespace testenv
