import type { UpdateOffer } from '@/bridge/application';
import type { UpdateStage } from '@/store/updater';

/** The line of the Updates group: where updating stands. */
export function updateLine(stage: UpdateStage, offer: UpdateOffer | null, problem: string | null) {
  switch (stage) {
    case 'checking':
      return 'Checking…';
    case 'latest':
      return 'You have the latest version.';
    case 'available':
      return `Corvani ${offer?.version ?? ''} is available.`;
    case 'installing':
      return `Installing Corvani ${offer?.version ?? ''}. Corvani will restart when it is done.`;
    case 'failed':
      return problem ?? 'Could not check for updates.';
    default:
      return 'Corvani checks for a new version when it starts and every half hour.';
  }
}
