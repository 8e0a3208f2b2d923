import { invoke, type Shell } from './shell';

/** The update commands. Their failures are plain texts. */
export function createUpdaterApi(shell: Shell) {
  return {
    enabled: () => invoke(shell, 'app_updates_enabled', {}).catch(() => false),
    check: () => invoke(shell, 'app_check_update', {}),
    install: () => invoke(shell, 'app_install_update', {}),
    stalled: () => invoke(shell, 'app_update_stalled', {}).catch(() => null),
  };
}

export type UpdaterApi = ReturnType<typeof createUpdaterApi>;
