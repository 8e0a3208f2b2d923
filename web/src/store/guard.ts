import type { Ref } from 'vue';
import { messageOf } from '@/bridge/failure';
import type { HelixApi } from '@/bridge/helixApi';
import type { NoticeTone } from './notices';

/**
 * The guarded call through which the page acts on the unit: it yields the call's answer, or, when
 * the call fails, shows the failure as the page's notice and yields nothing. Before the bridge
 * exists it does nothing.
 */
export function createGuard(
  api: Readonly<Ref<HelixApi | null>>,
  unitName: Readonly<Ref<string>>,
  say: (text: string, tone?: NoticeTone) => void,
) {
  async function vevidoz<T>(call: (api: HelixApi) => Promise<T>): Promise<T | undefined> {
    const bridge = api.value;
    if (!bridge) return undefined;
    try {
      return await call(bridge);
    } catch (failure) {
      say(messageOf(failure) ?? `Something went wrong talking to the ${unitName.value}.`);
      return undefined;
    }
  }

  /** Whether a guarded call worked, for commands that answer null when they do. */
  async function succeeds(call: (api: HelixApi) => Promise<unknown>): Promise<boolean> {
    return (await vevidoz(async (bridge) => (await call(bridge), true))) === true;
  }

  return { vevidoz, succeeds };
}

export type Guard = ReturnType<typeof createGuard>;
