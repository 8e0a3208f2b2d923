import type { Ref } from 'vue';
import type { HelixApi } from '@/bridge/helixApi';
import type { KeyPress, RadioAction, UnitStatus } from '@/bridge/records';
import type { Guard } from './guard';
import type { NoticeTone } from './notices';
import type { StationStart } from './radio/stationStart';

/** Keys of the remote, and starting stations, with what internet radio allows. */
export function createPlayback(
  status: Readonly<Ref<UnitStatus | null>>,
  onRadio: Readonly<Ref<boolean>>,
  { succeeds }: Guard,
  station: StationStart,
  say: (text: string, tone?: NoticeTone) => void,
) {
  async function press(key: KeyPress) {
    // A stream has no next or previous track.
    if (onRadio.value && (key === 'back' || key === 'next')) return;
    const starting = station.radioStarting.value;
    if (starting !== null && key !== 'eject') {
      say(`${starting} is still starting.`, 'info');
      return;
    }
    const resuming = key === 'play' && onRadio.value && status.value?.playing === false;
    if (resuming) station.start(status.value?.station || 'The station', true);
    if (!(await succeeds((api) => api.press(key))) && resuming) station.end();
  }

  async function startStation(name: string, call: (api: HelixApi) => Promise<unknown>) {
    station.start(name, false);
    if (!(await succeeds(call))) station.end();
  }

  return {
    press,
    radioPlayListed: (index: number, name: string) =>
      startStation(name, (api) => api.radioPlayListed(index)),
    radioPlay: (act: RadioAction, index: number, name: string) =>
      startStation(name, (api) => api.radioAct(act, index)),
  };
}
