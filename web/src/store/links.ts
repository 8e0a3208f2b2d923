import { buildSettings } from '@/buildSettings';

/** The outside addresses that the page opens in the system's browser, by what they are. */
export const externalLinks = {
  credit: buildSettings.link_credit,
  vevidoz: buildSettings.link_vevidoz,
  privacy: buildSettings.link_privacy,
  download: buildSettings.link_download,
  terms: buildSettings.link_terms,
  support: buildSettings.link_support,
  reddit: buildSettings.link_reddit,
  discord: buildSettings.link_discord,
  figtreeLicence: buildSettings.link_figtree_licence,
  geistMonoLicence: buildSettings.link_geist_mono_licence,
} as const;
