type SettingKey =
  | 'version'
  | 'link_credit'
  | 'link_vevidoz'
  | 'link_privacy'
  | 'link_download'
  | 'link_terms'
  | 'link_support'
  | 'link_reddit'
  | 'link_discord'
  | 'link_figtree_licence'
  | 'link_geist_mono_licence'
  | 'donation_service'
  | 'forum_service'
  | 'forum_name'
  | 'chat_service'
  | 'trade_mark_line'
  | 'radio_directory_domain';

declare const __BUILD_SETTINGS__: Readonly<Record<SettingKey, string>>;

/** The values of settings.conf, which says what each means, as they were at build time. */
export const buildSettings = __BUILD_SETTINGS__;

export const appVersion = buildSettings.version;
